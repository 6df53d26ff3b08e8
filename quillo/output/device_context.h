// Printer device contexts: a named print destination and the PDF the engine prints for
// it, handed to the print service as one job when the document ends. One object is one
// context, from its creation to its deletion.
#pragma once

#include <cstdint>
#include <string>

#include "quillo/output/ter_functions.h"

namespace quillo {

class PrinterDeviceContext {
 public:
  // Creates the context for the destination; no print job exists yet. Raises
  // PrintSystemError when the print service knows no such destination or cannot tell.
  explicit PrinterDeviceContext(const std::string& deviceName);
  // Deletes the context; a document started and not ended is abandoned, not sent.
  ~PrinterDeviceContext();
  PrinterDeviceContext(const PrinterDeviceContext&) = delete;
  PrinterDeviceContext& operator=(const PrinterDeviceContext&) = delete;

  // The number to hand to the engine.
  int32_t Number() const { return m_Engine.Number(); }

  // The print document has no name, output file, data type or flags of its own. The
  // engine's PDF carries each page's size and orientation; StartPage and EndPage
  // therefore only mark where the caller stands.
  void StartDoc();
  void StartPage() {}
  void EndPage() {}
  // Sends the document as one print job when the engine printed it. Raises
  // PrintSystemError, with the print service's reason, when the job was not taken.
  void EndDoc();
  // Abandons the document: nothing reaches the printer.
  void AbortDoc();

 private:
  std::string m_Destination;
  std::string m_Pdf;
  ter::PdfOutputContext m_Engine;
  bool m_DocumentOpen = false;
};

}  // namespace quillo
