#include "quillo_engine/engine.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

#include "api/output_file.h"
#include "document/document.h"
#include "fonts/font_book.h"
#include "layout/display_list.h"
#include "layout/layout.h"
#include "paint/page_painter.h"
#include "pdf/pdf_date.h"
#include "pdf/pdf_export.h"
#include "rtf/codepages.h"
#include "rtf/rtf_file.h"
#include "rtf/rtf_reader.h"

namespace quillo::engine {
namespace {

constexpr double kTwipsPerPoint = 20.0;
constexpr int kMaxPngDpi = 2400;
constexpr double kMaxPngPixels = 2.0e8;

QString fromWindows1250(const std::string& text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (unsigned char c : text) out.append(QChar(static_cast<char16_t>(decodeByte(1250, c))));
  return out;
}

QString xmlEscaped(const std::string& windows1250) { return fromWindows1250(windows1250).toHtmlEscaped(); }

// The document's information again as XMP metadata, which newer readers prefer.
QByteArray xmpMetadata(const PdfInfo& info) {
  QString xmp = QStringLiteral(
      "<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
      "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>"
      "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
      "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>%2</rdf:li></rdf:Alt></dc:description>"
      "<dc:creator><rdf:Seq><rdf:li>%3</rdf:li></rdf:Seq></dc:creator>"
      "<pdf:Keywords>%4</pdf:Keywords><pdf:Producer>%5</pdf:Producer>"
      "<xmp:CreatorTool>%6</xmp:CreatorTool><xmp:CreateDate>%7</xmp:CreateDate>"
      "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>");
  xmp = xmp.arg(xmlEscaped(info.title), xmlEscaped(info.subject), xmlEscaped(info.author),
                xmlEscaped(info.keywords), xmlEscaped(info.producer), xmlEscaped(info.creator),
                QString::fromStdString(xmpDateString(pdfDateFrom(info.creationDate))));
  return xmp.toUtf8();
}

// The paper as a printer knows it: a standard size where the page is one (so that the
// print service is asked for A4, not for a custom size), turned for a landscape page;
// no margins, since the layout already placed everything on the paper.
QPageLayout pageLayoutOf(const DisplayPage& page) {
  const double width = page.width / kTwipsPerPoint, height = page.height / kTwipsPerPoint;
  const bool landscape = width > height;
  const QSizeF portrait = landscape ? QSizeF(height, width) : QSizeF(width, height);
  const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                     QPageLayout::Point);
}

Document readWithinLimit(std::string_view rtf) {
  if (rtf.size() > kMaxRtfSize) throw std::length_error(sizeLimitReason(kMaxRtfSize));
  return readRtf(rtf);
}

LoadedDocument failed(std::string reason) { return LoadedDocument{nullptr, std::move(reason)}; }

// Runs a load and turns what it throws into an error. "out of memory" needs no memory of
// its own: it is short enough to live inside the string.
template <typename Load>
LoadedDocument guardedLoad(Load load) noexcept {
  try {
    return load();
  } catch (const std::bad_alloc&) {
    return failed("out of memory");
  } catch (const std::length_error&) {  // a size no allocation can meet
    return failed("out of memory");
  } catch (const std::exception& e) {
    return failed(e.what());
  } catch (...) {
    return failed("cannot be laid out");
  }
}

// Runs an output step; memory running out on the way is a failed output, not a crash.
template <typename Step>
bool guardedOutput(Step step) noexcept {
  try {
    return step();
  } catch (...) {
    return false;
  }
}

// The whole PDF of the pages. Our own writer is the only one: a face it cannot embed fails
// the output rather than giving a PDF of other information.
std::optional<std::string> pdfOf(const std::vector<DisplayPage>& pages, const FontBook& fonts,
                                 const PdfInfo& info) {
  const QByteArray xmp = xmpMetadata(info);
  return exportPdf(pages, fonts, info,
                   std::string_view(xmp.constData(), static_cast<std::size_t>(xmp.size())));
}

// Lets go of what drawing the pages does not need: the whole document where no page lays a
// header or footer out when drawn, else its body.
void keepForDrawing(std::unique_ptr<Document>& doc, const std::vector<DisplayPage>& pages) {
  if (std::none_of(pages.begin(), pages.end(), [](const DisplayPage& page) { return !page.late.empty(); })) {
    doc.reset();
    return;
  }
  std::vector<Block>().swap(doc->body);
}

}  // namespace

RenderedDocument::RenderedDocument(std::string_view rtf) : RenderedDocument(readWithinLimit(rtf)) {}

RenderedDocument::RenderedDocument(Document doc)
    : fonts_(std::make_unique<FontBook>()),
      doc_(std::make_unique<Document>(std::move(doc))),
      notes_(doc_->notes),
      pictures_(std::make_unique<DecodedPictures>()) {
  pages_ = layoutDocument(*doc_, *fonts_);
  keepForDrawing(doc_, pages_);
}

struct RenderedDocument::Staging {
  Staging(const Document& doc, FontBook& fonts) : layout(doc, fonts) {}
  StagedLayout layout;
};

RenderedDocument::RenderedDocument(std::unique_ptr<Document> doc, std::size_t firstPages)
    : fonts_(std::make_unique<FontBook>()),
      doc_(std::move(doc)),
      notes_(doc_->notes),
      pictures_(std::make_unique<DecodedPictures>()) {
  staging_ = std::make_unique<Staging>(*doc_, *fonts_);
  if (staging_->layout.advanceToPages(firstPages)) layOutFor(std::chrono::milliseconds(0));
}

std::unique_ptr<RenderedDocument> RenderedDocument::firstPagesFirst(std::string_view rtf) {
  // Enough for a short document to be whole at once, and little enough to be quick.
  constexpr std::size_t kFirstPages = 10;
  return std::unique_ptr<RenderedDocument>(
      new RenderedDocument(std::make_unique<Document>(readWithinLimit(rtf)), kFirstPages));
}

bool RenderedDocument::laidOut() const { return !staging_; }

bool RenderedDocument::layOutFor(std::chrono::milliseconds budget) const {
  if (!staging_) return true;
  if (!staging_->layout.advanceFor(budget)) return false;
  pages_ = staging_->layout.takePages();
  staging_.reset();
  keepForDrawing(doc_, pages_);
  return true;
}

const std::vector<DisplayPage>& RenderedDocument::pages() const {
  while (!layOutFor(std::chrono::hours(1))) {
  }
  return pages_;
}

LoadedDocument loadDocument(std::string_view rtf) noexcept {
  return guardedLoad([&] {
    if (rtf.size() > kMaxRtfSize) return failed(sizeLimitReason(kMaxRtfSize));
    return LoadedDocument{std::make_unique<RenderedDocument>(readRtf(rtf)), {}};
  });
}

LoadedDocument loadDocumentFile(const std::string& path) noexcept {
  return guardedLoad([&] {
    FileText file = readFileText(path, kMaxRtfSize);
    if (!file.error.empty()) return failed(std::move(file.error));
    Document doc = readRtf(file.text);
    std::string().swap(file.text);  // read: its bytes are not needed for the layout
    return LoadedDocument{std::make_unique<RenderedDocument>(std::move(doc)), {}};
  });
}

RenderedDocument::~RenderedDocument() = default;

int RenderedDocument::pageCount() const { return static_cast<int>(pages().size()); }

QSizeF RenderedDocument::pageSize(int index) const {
  const DisplayPage* p = page(index);
  return p ? QSizeF(p->width, p->height) : QSizeF(0, 0);
}

const DisplayPage* RenderedDocument::page(int index) const {
  if (staging_ && index == 0 && staging_->layout.firstPage()) return &*staging_->layout.firstPage();
  if (index < 0 || index >= pageCount()) return nullptr;
  return &pages_[static_cast<std::size_t>(index)];
}

void RenderedDocument::paintPage(QPainter& painter, int index, const QRectF& target) const {
  guardedOutput([&] {
    if (const DisplayPage* p = page(index)) {
      PagePainter pagePainter(*fonts_, pictures_.get());
      pagePainter.paint(painter, *p, target);
    }
    return true;
  });
}

bool RenderedDocument::print(QPagedPaintDevice& device) const {
  QPainter painter;
  return printOn(painter, device) && painter.end();
}

bool RenderedDocument::printOn(QPainter& painter, QPagedPaintDevice& device) const {
  return guardedOutput([&] {
    static const DisplayPage kBlankA4 = [] {
      DisplayPage blank;
      blank.width = 11906;
      blank.height = 16838;
      return blank;
    }();
    const std::vector<DisplayPage>& all = pages();
    const std::size_t count = std::max<std::size_t>(all.size(), 1);
    PagePainter pagePainter(*fonts_, pictures_.get());
    for (std::size_t i = 0; i < count; ++i) {
      const DisplayPage& page = all.empty() ? kBlankA4 : all[i];
      // A layout set while painting takes effect from the next page started.
      device.setPageLayout(pageLayoutOf(page));
      if (i == 0 && !painter.isActive()) {
        if (!painter.begin(&device)) return false;
      } else if (i > 0 && !device.newPage()) {
        return false;
      }
      if (!painter.isActive()) return false;
      pagePainter.paint(painter, page, QRectF(0, 0, device.width(), device.height()));
    }
    return true;
  });
}

bool RenderedDocument::writePdf(const QString& path, const PdfInfo& info, std::string* failure) const {
  return guardedOutput([&] {
    const std::optional<std::string> pdf = pdfOf(pages(), *fonts_, info);
    return pdf && replaceOutputFile(path, *pdf, failure);
  });
}

bool RenderedDocument::writePdf(QIODevice& device, const PdfInfo& info) const {
  return guardedOutput([&] {
    const std::optional<std::string> pdf = pdfOf(pages(), *fonts_, info);
    if (!pdf) return false;
    const auto size = static_cast<qint64>(pdf->size());
    return device.write(pdf->data(), size) == size;
  });
}

bool RenderedDocument::writePng(const QString& path, int index, int dpi, std::string* failure) const {
  return guardedOutput([&] {
    const DisplayPage* p = page(index);
    if (p == nullptr) return false;
    dpi = std::clamp(dpi, 1, kMaxPngDpi);
    const double scale = dpi / 1440.0;
    const int w = std::max(1, static_cast<int>(p->width * scale + 0.5));
    const int h = std::max(1, static_cast<int>(p->height * scale + 0.5));
    if (static_cast<double>(w) * h > kMaxPngPixels) return false;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter pagePainter(*fonts_, pictures_.get());
    pagePainter.paint(painter, *p, QRectF(0, 0, w, h));
    painter.end();
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return false;
    return replaceOutputFile(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), failure);
  });
}

}  // namespace quillo::engine
