// Printer device contexts: a QPrinter on a named print destination, the painter that
// paints it, and the number under which the engine knows that painter. One object is one
// context, from its creation to its deletion.
#pragma once

#include <QPainter>
#include <QPrinter>
#include <cstdint>
#include <memory>
#include <string>

#include "quillo/output/ter_functions.h"

namespace quillo {

class PrinterDeviceContext {
 public:
  // Creates the context for the destination; no print job exists yet. Raises Error when
  // the print service knows no such destination.
  explicit PrinterDeviceContext(const std::string& deviceName);
  // Deletes the context; a document started and not ended is abandoned, not sent.
  ~PrinterDeviceContext();
  PrinterDeviceContext(const PrinterDeviceContext&) = delete;
  PrinterDeviceContext& operator=(const PrinterDeviceContext&) = delete;

  // The number to hand to the engine.
  int32_t Number() const { return m_Engine.Number(); }

  // The print document has no name, output file, data type or flags of its own. Pages
  // are begun by the engine, which alone knows each page's size and orientation before
  // it starts it; StartPage and EndPage therefore only mark where the caller stands.
  void StartDoc();
  void StartPage() {}
  void EndPage() {}
  // Sends the document as one print job, when anything was drawn.
  void EndDoc();
  // Abandons the document: nothing reaches the printer.
  void AbortDoc();

 private:
  QPrinter m_Printer;
  QPainter m_Painter;
  ter::PainterContext m_Engine;
  bool m_DocumentOpen = false;
};

}  // namespace quillo
