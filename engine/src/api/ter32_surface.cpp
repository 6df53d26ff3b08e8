// The C surface of ter32.h over RenderedDocument. Nothing may leave a function of this
// file as an exception: callers are bound by name and know nothing of C++.
#include <QBuffer>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>

#include "api/handle_table.h"
#include "quillo_engine/engine.h"
#include "quillo_engine/ter32.h"

namespace quillo::engine {
namespace {

// Offsets the engine reads in the records; the callers fill the rest for nobody.
constexpr std::size_t kPrintTextHandle = 132, kPrintTextLength = 136, kPrintDeviceContext = 144;
constexpr std::size_t kWindowTextHandle = 208, kWindowTextLength = 212, kWindowHandle = 232;

struct MemoryBlock {
  std::string text;
};

struct EngineWindow {
  std::shared_ptr<const RenderedDocument> document;
  bool preview = false;
};

struct DeviceContext {
  QPainter* painter = nullptr;
  QPagedPaintDevice* device = nullptr;
  // Set instead of the two above: the context takes its prints as PDF.
  TerTakePdf takePdf = nullptr;
  void* user = nullptr;
};

struct PdfJob {
  QString file;
  PdfInfo info;
  std::shared_ptr<const RenderedDocument> document;
};

HandleTable<MemoryBlock, EngineWindow, DeviceContext, PdfJob>& handles() {
  static HandleTable<MemoryBlock, EngineWindow, DeviceContext, PdfJob> table;
  return table;
}

int32_t readInt(const uint8_t* record, std::size_t offset) {
  int32_t value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

void writeInt(uint8_t* record, std::size_t offset, int32_t value) {
  std::memcpy(record + offset, &value, sizeof value);
}

// Fonts and drawing need a QGuiApplication on a platform with a font database ("minimal"
// has none and crashes inside Qt); elsewhere every call that lays out fails.
bool canLayOut() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
         QGuiApplication::platformName() != QLatin1String("minimal");
}

enum class Staged { No, FirstPagesFirst };

// The text a record names, taking its memory handle over; at most `length` bytes of it.
std::shared_ptr<const RenderedDocument> layOutHandle(int32_t handle, int32_t length,
                                                     Staged staged = Staged::No) {
  const std::shared_ptr<MemoryBlock> block = handles().take<MemoryBlock>(handle);
  if (!block || length < 0 || !canLayOut()) return nullptr;
  std::string_view text = block->text;
  if (static_cast<std::size_t>(length) < text.size()) text = text.substr(0, static_cast<std::size_t>(length));
  if (staged == Staged::FirstPagesFirst) return RenderedDocument::firstPagesFirst(text);
  return std::make_shared<const RenderedDocument>(text);
}

// Why the last PDF file could not be written.
std::string& lastPdfError() {
  static std::string reason;
  return reason;
}

std::string textOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// Runs a body and turns anything it throws into the failure result 0.
template <typename Body>
int32_t guarded(Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

}  // namespace
}  // namespace quillo::engine

using namespace quillo::engine;

extern "C" {

int32_t StrToHandle(const char* text, int32_t length) {
  return guarded([&] {
    if (length < 0 || (text == nullptr && length > 0)) return 0;
    auto block = std::make_shared<MemoryBlock>();
    if (length > 0) block->text.assign(text, static_cast<std::size_t>(length));
    return handles().add(std::move(block));
  });
}

int32_t CreateTerWindow(uint8_t* terArgs) {
  return guarded([&] {
    if (terArgs == nullptr) return 0;
    auto document = layOutHandle(readInt(terArgs, kWindowTextHandle), readInt(terArgs, kWindowTextLength),
                                 Staged::FirstPagesFirst);
    if (!document) return 0;
    const int32_t window = handles().add(std::make_shared<EngineWindow>(EngineWindow{std::move(document)}));
    if (window == 0) return 0;
    writeInt(terArgs, kWindowHandle, window);
    return static_cast<int32_t>(TER_TRUE);
  });
}

int32_t CloseTer(int32_t window, int32_t /*repaint*/) {
  return guarded([&] { return handles().take<EngineWindow>(window) ? TER_TRUE : 0; });
}

int32_t TerSetPrintPreview(int32_t window, int32_t on) {
  return guarded([&] {
    const auto found = handles().find<EngineWindow>(window);
    if (!found) return 0;
    found->preview = on != 0;
    return static_cast<int32_t>(TER_TRUE);
  });
}

int32_t TerGetPageCount(int32_t window, int32_t* pages, int32_t* /*scratch*/) {
  return guarded([&] {
    const auto found = handles().find<EngineWindow>(window);
    if (!found || pages == nullptr) return 0;
    *pages = found->document->laidOut() ? found->document->pageCount() : 0;
    return static_cast<int32_t>(TER_TRUE);
  });
}

int32_t TerLayOutMore(int32_t window, int32_t milliseconds) {
  return guarded([&] {
    const auto found = handles().find<EngineWindow>(window);
    if (!found) return 0;
    return found->document->layOutFor(std::chrono::milliseconds(std::max(0, milliseconds))) ? 0 : TER_TRUE;
  });
}

int32_t TerPrintPreview(int32_t window, int32_t dc, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int32_t page, int32_t /*scale*/) {
  return guarded([&] {
    const auto found = handles().find<EngineWindow>(window);
    const auto context = handles().find<DeviceContext>(dc);
    if (!found || !context || context->painter == nullptr || !context->painter->isActive()) return 0;
    const QSizeF paper = found->document->pageSize(page);
    const double width = static_cast<double>(right) - left, height = static_cast<double>(bottom) - top;
    if (paper.isEmpty() || width <= 0 || height <= 0) return 0;
    // Kept in proportion: a landscape page in a portrait surface is not squeezed.
    const double scale = std::min(width / paper.width(), height / paper.height());
    const QSizeF drawn = paper * scale;
    const QRectF target(left + (width - drawn.width()) / 2, top + (height - drawn.height()) / 2,
                        drawn.width(), drawn.height());
    found->document->paintPage(*context->painter, page, target);
    return static_cast<int32_t>(TER_TRUE);
  });
}

int32_t TerMergePrintVB(uint8_t* terPrintArgs, int32_t /*flags*/, const char* /*mergeFields*/,
                        const char* /*mergeData*/) {
  return guarded([&] {
    if (terPrintArgs == nullptr) return 0;
    const auto context = handles().find<DeviceContext>(readInt(terPrintArgs, kPrintDeviceContext));
    const auto document =
        layOutHandle(readInt(terPrintArgs, kPrintTextHandle), readInt(terPrintArgs, kPrintTextLength));
    if (!context || !document) return 0;
    if (context->takePdf != nullptr) {
      // The whole file first: a document that fails halfway reaches no printer.
      QByteArray pdf;
      QBuffer buffer(&pdf);
      if (!buffer.open(QIODevice::WriteOnly) || !document->writePdf(buffer, PdfInfo{})) return 0;
      return context->takePdf(context->user, pdf.constData(), pdf.size()) != 0 ? TER_TRUE : 0;
    }
    if (!context->device) return 0;
    return document->printOn(*context->painter, *context->device) ? TER_TRUE : 0;
  });
}

int32_t TerPdfStart(const char* file, int32_t* job, const char* author, const char* title,
                    const char* subject, const char* keywords, const char* creator, const char* creationTime,
                    const char* producer) {
  return guarded([&] {
    if (file == nullptr || *file == '\0' || job == nullptr) return 0;
    auto pdf = std::make_shared<PdfJob>();
    pdf->file = QString::fromLocal8Bit(file);
    pdf->info.author = textOrEmpty(author);
    pdf->info.title = textOrEmpty(title);
    pdf->info.subject = textOrEmpty(subject);
    pdf->info.keywords = textOrEmpty(keywords);
    pdf->info.creator = textOrEmpty(creator);
    pdf->info.creationDate = textOrEmpty(creationTime);
    pdf->info.producer = textOrEmpty(producer);
    *job = handles().add(std::move(pdf));
    return *job != 0 ? TER_TRUE : 0;
  });
}

int32_t TerPdfPrintPage(int32_t window, int32_t job, int32_t allPages) {
  return guarded([&] {
    const auto found = handles().find<EngineWindow>(window);
    const auto pdf = handles().find<PdfJob>(job);
    // One document per file: its pages and fonts are written together.
    if (!found || !pdf || allPages == 0 || pdf->document) return 0;
    pdf->document = found->document;
    return static_cast<int32_t>(TER_TRUE);
  });
}

int32_t TerPdfEnd(int32_t started, int32_t job) {
  return guarded([&] {
    const auto pdf = handles().take<PdfJob>(job);
    if (!pdf || started == 0 || !pdf->document) return 0;
    std::string reason;
    if (pdf->document->writePdf(pdf->file, pdf->info, &reason)) return static_cast<int32_t>(TER_TRUE);
    lastPdfError() = std::move(reason);
    return 0;
  });
}

int32_t TerPdfError(char* text, int32_t size) {
  return guarded([&] {
    const std::string& reason = lastPdfError();
    if (text == nullptr || size <= 0) return 0;
    const std::size_t length = std::min(reason.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(text, reason.data(), length);
    text[length] = '\0';
    return static_cast<int32_t>(length);
  });
}

int32_t TerAttachPainter(void* painter, void* pagedDevice) {
  return guarded([&] {
    if (painter == nullptr) return 0;
    return handles().add(std::make_shared<DeviceContext>(
        DeviceContext{static_cast<QPainter*>(painter), static_cast<QPagedPaintDevice*>(pagedDevice)}));
  });
}

int32_t TerAttachPdfOutput(TerTakePdf take, void* user) {
  return guarded([&] {
    if (take == nullptr) return 0;
    return handles().add(std::make_shared<DeviceContext>(DeviceContext{nullptr, nullptr, take, user}));
  });
}

int32_t TerDetachPainter(int32_t dc) {
  return guarded([&] { return handles().take<DeviceContext>(dc) ? TER_TRUE : 0; });
}

}  // extern "C"
