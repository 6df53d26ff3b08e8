// The engine's C++ face: an RTF text read and laid out once, then drawn, printed or
// written as PDF any number of times.
#pragma once

#include <QRectF>
#include <QString>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quillo_engine/export.h"

class QIODevice;
class QPainter;
class QPagedPaintDevice;

namespace quillo::engine {

// The stages behind a rendered document; their headers are the engine's own.
struct Document;
struct DisplayPage;
class FontBook;
class DecodedPictures;
class StagedLayout;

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

// The largest RTF text the engine takes: laying a text out needs up to ten times its
// size in memory.
inline constexpr std::size_t kMaxRtfSize = std::size_t{256} << 20;

// Owns the fonts and pages of one document. Needs a QGuiApplication for its lifetime.
// Order of calls: construct from the RTF text (reads and lays out everything), then any
// of pageCount, paintPage, writePdf, print and writePng, in any order and repeatedly.
// loadDocument() and loadDocumentFile() construct one without throwing; drawing and
// writing never throw either: memory running out makes them fail instead.
class QUILLO_ENGINE_EXPORT RenderedDocument {
 public:
  // Throws std::length_error for a text larger than kMaxRtfSize and std::bad_alloc when
  // memory runs out.
  explicit RenderedDocument(std::string_view rtf);
  // Lays out a document read already, and keeps what drawing its pages may need of it.
  explicit RenderedDocument(Document doc);
  ~RenderedDocument();
  RenderedDocument(const RenderedDocument&) = delete;
  RenderedDocument& operator=(const RenderedDocument&) = delete;

  // Reads the text and lays out as far as its first pages (all of a short document); the
  // rest follows through layOutFor(), or at once at the first call that needs it: every
  // call but laidOut(), layOutFor() and those for the first page. Throws as the constructor.
  static std::unique_ptr<RenderedDocument> firstPagesFirst(std::string_view rtf);
  // Whether every page is laid out.
  bool laidOut() const;
  // Lays out for about `budget` more; true once every page is laid out.
  bool layOutFor(std::chrono::milliseconds budget) const;

  int pageCount() const;
  // What the reader left out and a user should hear of, one line each.
  const std::vector<std::string>& notes() const { return notes_; }
  // Page size in twips; (0, 0) for a page number out of range.
  QSizeF pageSize(int page) const;
  const DisplayPage* page(int page) const;

  // Draws a zero-based page scaled into `target`; a page out of range draws nothing.
  void paintPage(QPainter& painter, int page, const QRectF& target) const;
  // Every page into a PDF file with the fonts embedded and `info` in its information
  // dictionary and XMP metadata. The file is replaced only once it is whole: false, and
  // whatever was there before left as it was, when it cannot be written; then `failure`,
  // when given, says why in one line as the system does ("Permission denied"). A symbolic
  // link under the name is replaced itself, never written through; a folder, FIFO or
  // device under it is refused.
  bool writePdf(const QString& path, const PdfInfo& info, std::string* failure = nullptr) const;
  // The same PDF onto an open device, as it is made: false when the device did not take it
  // all (what was written stays written).
  bool writePdf(QIODevice& device, const PdfInfo& info) const;
  // Every page onto a paged device (a QPrinter or QPdfWriter), one device page each.
  bool print(QPagedPaintDevice& device) const;
  // Every page through `painter` onto `device`, each page with its own size and
  // orientation: the painter is begun on the device for the first page unless it is
  // active already, and every further page is started with newPage(); the painter stays
  // active, so that ending it ends the document. An empty document still gives one blank
  // page. False when the device cannot be painted on.
  bool printOn(QPainter& painter, QPagedPaintDevice& device) const;
  // One page as a PNG image at `dpi` dots per inch, the file replaced as writePdf does.
  bool writePng(const QString& path, int page, int dpi, std::string* failure = nullptr) const;

 private:
  struct Staging;
  RenderedDocument(std::unique_ptr<Document> doc, std::size_t firstPages);
  // Every page, laid out now if it is not yet.
  const std::vector<DisplayPage>& pages() const;

  std::unique_ptr<FontBook> fonts_;
  // The document, as long as the layout or the pages need it: some pages lay a header or
  // footer out when they are drawn.
  mutable std::unique_ptr<Document> doc_;
  // The layout still going on; laying out is not a change anyone outside can see, so it
  // goes on in const calls.
  mutable std::unique_ptr<Staging> staging_;
  mutable std::vector<DisplayPage> pages_;
  std::vector<std::string> notes_;
  std::unique_ptr<DecodedPictures> pictures_;  // shared by every painting of the pages
};

// A rendered document, or the reason there is none.
struct LoadedDocument {
  std::unique_ptr<RenderedDocument> document;  // null when the text could not be read or laid out
  std::string error;                           // then why, one line: "is a directory", "out of memory"
};

// Reads and lays out an RTF text. Never throws: a text larger than kMaxRtfSize and
// memory running out while reading or laying out come back as an error.
QUILLO_ENGINE_EXPORT LoadedDocument loadDocument(std::string_view rtf) noexcept;

// The same for a file. Only a regular, non-empty file is read: a directory, a FIFO or a
// device such as /dev/zero is refused before anything is read from it, so nothing
// blocks; a file larger than kMaxRtfSize is refused by its size. The file's bytes are
// let go once read, before the layout.
QUILLO_ENGINE_EXPORT LoadedDocument loadDocumentFile(const std::string& path) noexcept;

}  // namespace quillo::engine
