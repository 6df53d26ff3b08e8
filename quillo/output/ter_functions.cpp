#include "quillo/output/ter_functions.h"

#include <algorithm>
#include <array>
#include <climits>

#include "quillo/job/error.h"
#include "quillo/output/engine_library.h"
#include "quillo_engine/ter32.h"

namespace quillo::ter {

// Each function is bound at its first call and kept by its call site (a failed binding
// leaves nothing kept, so the next call tries again); the type comes from the engine's
// own header.
#define QUILLO_BIND(name)                                                                \
  ([] {                                                                                  \
    static decltype(::name)* const bound = BoundEngineFunction<decltype(::name)>(#name); \
    return bound;                                                                        \
  }())

int32_t StrToHandle(std::string_view text) { return QUILLO_BIND(StrToHandle)(text.data(), TextLength(text)); }

int32_t TextLength(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX))
    throw Error(kOutOfMemoryError, "The text is too long for the engine");
  return static_cast<int32_t>(text.size());
}

int32_t CreateTerWindow(TerArgs& args) {
  return QUILLO_BIND(CreateTerWindow)(reinterpret_cast<uint8_t*>(&args));
}

int32_t CloseTer(int32_t window, int32_t repaint) { return QUILLO_BIND(CloseTer)(window, repaint); }

int32_t TerSetPrintPreview(int32_t window, int32_t on) { return QUILLO_BIND(TerSetPrintPreview)(window, on); }

int32_t TerGetPageCount(int32_t window, int32_t& pages, int32_t& scratch) {
  return QUILLO_BIND(TerGetPageCount)(window, &pages, &scratch);
}

int32_t TerLayOutMore(int32_t window, int32_t milliseconds) {
  return QUILLO_BIND(TerLayOutMore)(window, milliseconds);
}

int32_t TerPrintPreview(int32_t window, int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t page, int32_t scale) {
  return QUILLO_BIND(TerPrintPreview)(window, dc, left, top, right, bottom, page, scale);
}

int32_t TerMergePrintVB(TerPrintArgs& args, int32_t flags, const char* mergeFields, const char* mergeData) {
  return QUILLO_BIND(TerMergePrintVB)(reinterpret_cast<uint8_t*>(&args), flags, mergeFields, mergeData);
}

int32_t TerPdfStart(const std::string& file, int32_t& job, const std::array<std::string, 7>& info) {
  return QUILLO_BIND(TerPdfStart)(file.c_str(), &job, info[0].c_str(), info[1].c_str(), info[2].c_str(),
                                  info[3].c_str(), info[4].c_str(), info[5].c_str(), info[6].c_str());
}

int32_t TerPdfPrintPage(int32_t window, int32_t job, int32_t allPages) {
  return QUILLO_BIND(TerPdfPrintPage)(window, job, allPages);
}

int32_t TerPdfEnd(int32_t started, int32_t job) { return QUILLO_BIND(TerPdfEnd)(started, job); }

std::string TerPdfError() {
  std::array<char, 512> text{};
  const int32_t length = QUILLO_BIND(TerPdfError)(text.data(), static_cast<int32_t>(text.size()));
  return std::string(text.data(), static_cast<std::size_t>(std::max(0, length)));
}

PainterContext::PainterContext(QPainter& painter, QPagedPaintDevice* device)
    : m_Number(QUILLO_BIND(TerAttachPainter)(&painter, device)) {}

PainterContext::~PainterContext() {
  if (m_Number == 0) return;
  try {
    QUILLO_BIND(TerDetachPainter)(m_Number);
  } catch (const Error&) {
    // A library without it cannot have lent the painter anything to give back.
  }
}

namespace {

int32_t TakePdf(void* user, const char* pdf, int64_t size) noexcept {
  if (size < 0) return 0;
  try {
    static_cast<std::string*>(user)->assign(pdf, static_cast<std::size_t>(size));
    return -1;
  } catch (...) {
    return 0;  // out of memory: no print rather than a cut one
  }
}

}  // namespace

PdfOutputContext::PdfOutputContext(std::string& pdf)
    : m_Number(QUILLO_BIND(TerAttachPdfOutput)(&TakePdf, &pdf)) {}

PdfOutputContext::~PdfOutputContext() {
  try {
    QUILLO_BIND(TerDetachPainter)(m_Number);
  } catch (const Error&) {
    // Bound at construction already; nothing was lent that could need giving back.
  }
}

#undef QUILLO_BIND

}  // namespace quillo::ter
