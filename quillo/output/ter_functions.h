// The engine's functions as the program calls them, each through the binding by name:
// the first call of each looks it up and raises Error when it is missing. Results are
// the engine's (0 failure, -1 true); the callers test none of them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "quillo/output/ter_records.h"

class QPainter;
class QPagedPaintDevice;

namespace quillo::ter {

// A memory handle holding a copy of the whole text.
int32_t StrToHandle(std::string_view text);
// The text's length in bytes as the engine counts it; Error when it does not fit.
int32_t TextLength(std::string_view text);
int32_t CreateTerWindow(TerArgs& args);
int32_t CloseTer(int32_t window, int32_t repaint);
int32_t TerSetPrintPreview(int32_t window, int32_t on);
int32_t TerGetPageCount(int32_t window, int32_t& pages, int32_t& scratch);
// Lays out more of the window's pages for about `milliseconds`; true while more remains.
int32_t TerLayOutMore(int32_t window, int32_t milliseconds);
int32_t TerPrintPreview(int32_t window, int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t page, int32_t scale);
int32_t TerMergePrintVB(TerPrintArgs& args, int32_t flags, const char* mergeFields, const char* mergeData);
// The seven document information texts, in the order the engine takes them.
int32_t TerPdfStart(const std::string& file, int32_t& job, const std::array<std::string, 7>& info);
int32_t TerPdfPrintPage(int32_t window, int32_t job, int32_t allPages);
int32_t TerPdfEnd(int32_t started, int32_t job);
// Why the last PDF file failed, as the system says it; empty when the engine cannot tell.
std::string TerPdfError();

// A painter lent to the engine as a device context for as long as this object lives.
// For a widget: the active painter of its paint event, no device. For printing: an
// inactive painter and the printer it will paint on (the engine begins it).
class PainterContext {
 public:
  PainterContext(QPainter& painter, QPagedPaintDevice* device = nullptr);
  ~PainterContext();
  PainterContext(const PainterContext&) = delete;
  PainterContext& operator=(const PainterContext&) = delete;
  int32_t Number() const { return m_Number; }

 private:
  int32_t m_Number;
};

// A device context that receives what the engine prints on it as one whole PDF file,
// for as long as this object lives. The PDF arrives in `pdf` when the engine has made
// every page; a print that failed leaves it as it was.
class PdfOutputContext {
 public:
  explicit PdfOutputContext(std::string& pdf);
  ~PdfOutputContext();
  PdfOutputContext(const PdfOutputContext&) = delete;
  PdfOutputContext& operator=(const PdfOutputContext&) = delete;
  int32_t Number() const { return m_Number; }

 private:
  int32_t m_Number;
};

}  // namespace quillo::ter
