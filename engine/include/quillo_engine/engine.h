// The engine's C++ face: an RTF text read and laid out once, then drawn, printed or
// written as PDF any number of times.
#pragma once

#include <QRectF>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quillo_engine/display_list.h"
#include "quillo_engine/font_book.h"

class QPainter;
class QPagedPaintDevice;

namespace quillo::engine {

// Document information written into a PDF; texts are Windows-1250 bytes.
struct PdfInfo {
  std::string title;
  std::string subject;
  std::string author;
  std::string keywords;
  std::string creator;
  std::string producer;
  // Local time as "yyyy.mm.dd hh:mm:ss": kept as this text and written as the file's
  // creation date; any other text (or none) is kept and the date is the time of writing.
  std::string creationDate;
};

// Owns the fonts and pages of one document. Needs a QGuiApplication for its lifetime.
// Order of calls: construct from the RTF text (reads and lays out everything), then any
// of pageCount, paintPage, writePdf, print and writePng, in any order and repeatedly.
class RenderedDocument {
 public:
  explicit RenderedDocument(std::string_view rtf);
  ~RenderedDocument();
  RenderedDocument(const RenderedDocument&) = delete;
  RenderedDocument& operator=(const RenderedDocument&) = delete;

  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Page size in twips; (0, 0) for a page number out of range.
  QSizeF pageSize(int page) const;
  const DisplayPage* page(int page) const;

  // Draws a zero-based page scaled into `target`; a page out of range draws nothing.
  void paintPage(QPainter& painter, int page, const QRectF& target) const;
  // Every page into a PDF file with the fonts embedded and `info` in its information
  // dictionary and XMP metadata. The file is replaced only once it is whole: false, and
  // whatever was there before left as it was, when it cannot be written.
  bool writePdf(const QString& path, const PdfInfo& info) const;
  // Every page onto a paged device (a QPrinter or QPdfWriter), one device page each.
  bool print(QPagedPaintDevice& device) const;
  // Every page through `painter` onto `device`, each page with its own size and
  // orientation: the painter is begun on the device for the first page unless it is
  // active already, and every further page is started with newPage(); the painter stays
  // active, so that ending it ends the document. An empty document still gives one blank
  // page. False when the device cannot be painted on.
  bool printOn(QPainter& painter, QPagedPaintDevice& device) const;
  // One page as a PNG image at `dpi` dots per inch.
  bool writePng(const QString& path, int page, int dpi) const;

 private:
  std::unique_ptr<FontBook> fonts_;
  std::vector<DisplayPage> pages_;
};

}  // namespace quillo::engine
