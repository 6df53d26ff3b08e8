// The C surface as a caller bound by name uses it: numbers instead of pointers, records
// as bytes, and nothing but 0 for a number it does not know.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "failing_allocations.h"
#include "pdf_facts.h"
#include "quillo_engine/ter32.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;

// Two \page breaks give three pages; tests below expect a count of 3 and "Three" alone on the
// third page.
const std::string kThreePages = document("\\pard One\\par\\page\\pard Two\\par\\page\\pard Three\\par");

// Reads a 32-bit field at any byte offset of a record; memcpy allows an unaligned offset, and the
// value comes back in host byte order.
int32_t intAt(const uint8_t* record, std::size_t offset) {
  int32_t value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

// Writes the four bytes of value at offset in host byte order; nothing checks bounds, so offset +
// 4 must lie within the record.
void putInt(uint8_t* record, std::size_t offset, int32_t value) { std::memcpy(record + offset, &value, 4); }

// The length goes over as int32_t; StrToHandle gives 0 for a null pointer or a negative length, as
// tested below.
int32_t handleOf(const std::string& text) {
  return StrToHandle(text.data(), static_cast<int32_t>(text.size()));
}

// The print record of TerMergePrintVB: print the text ('B', as a buffer) onto device context dc.
std::array<uint8_t, TER_PRINT_ARGS_SIZE> mergePrintArgs(const std::string& text, int32_t dc) {
  // Value-initialised, so every field not set here is 0.
  std::array<uint8_t, TER_PRINT_ARGS_SIZE> args{};
  args[0] = 'B';
  // Each call makes a new handle at offset 132; a print takes the handle over, so printing again
  // from the same record needs a fresh one written there.
  putInt(args.data(), 132, handleOf(text));
  putInt(args.data(), 136, static_cast<int32_t>(text.size()));
  putInt(args.data(), 144, dc);
  return args;
}

// An engine window on the text, or 0.
int32_t windowOf(const std::string& text) {
  // Text handle at 208 and its length at 212; on success the window number is read back from 232.
  std::array<uint8_t, TER_ARGS_SIZE> args{};
  putInt(args.data(), 208, handleOf(text));
  putInt(args.data(), 212, static_cast<int32_t>(text.size()));
  // Any failure gives 0, which the tests reject with ASSERT_GT(window, 0).
  return CreateTerWindow(args.data()) == TER_TRUE ? intAt(args.data(), 232) : 0;
}

// Options go before the path, and "-" sends the text to standard output; the wait is capped at 30
// seconds and whatever output arrived is returned.
QString pdfText(const QString& path, const QStringList& options = {}) {
  QProcess process;
  process.start("pdftotext", options + QStringList{path, "-"});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(Ter32Surface, AWindowLaysItsTextOutOnceAndCountsItsPages) {
  const int32_t window = windowOf(kThreePages);
  ASSERT_GT(window, 0);
  // scratch starts at 12345 so the test can see that the third argument is left as it was.
  int32_t pages = 0, scratch = 12345;
  EXPECT_EQ(TerGetPageCount(window, &pages, &scratch), TER_TRUE);
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(scratch, 12345);
  EXPECT_EQ(TerSetPrintPreview(window, TER_TRUE), TER_TRUE);
  EXPECT_EQ(CloseTer(window, TER_TRUE), TER_TRUE);
  // After CloseTer the number names no window, so the same call now gives 0.
  EXPECT_EQ(TerGetPageCount(window, &pages, &scratch), 0);  // closed
}

TEST(Ter32Surface, NumbersThatAreUnknownClosedOrOfAnotherKindDoNothing) {
  const int32_t window = windowOf(kThreePages);
  const int32_t handle = handleOf("text");
  QImage image(100, 100, QImage::Format_RGB32);
  QPainter painter(&image);
  const int32_t dc = TerAttachPainter(&painter, nullptr);
  ASSERT_GT(dc, 0);
  // The -7 values show that failing calls write nothing through their out pointers.
  int32_t pages = -7, job = -7;
  // Zero, negative and out-of-range numbers, plus a text handle and a device context offered where
  // a window is wanted.
  for (const int32_t stranger : {0, -1, 999999, INT32_MAX, handle, dc}) {
    EXPECT_EQ(TerGetPageCount(stranger, &pages, nullptr), 0) << stranger;
    EXPECT_EQ(TerSetPrintPreview(stranger, TER_TRUE), 0) << stranger;
    EXPECT_EQ(TerLayOutMore(stranger, 1), 0) << stranger;
    EXPECT_EQ(TerPrintPreview(stranger, dc, 0, 0, 100, 100, 0, 1), 0) << stranger;
    EXPECT_EQ(TerPdfPrintPage(stranger, 1, TER_TRUE), 0) << stranger;
    EXPECT_EQ(CloseTer(stranger, TER_TRUE), 0) << stranger;
    // Here the window is real and the stranger takes the device-context place; when the stranger
    // is dc itself, the window number is offered as a device context instead.
    EXPECT_EQ(TerPrintPreview(window, stranger == dc ? window : stranger, 0, 0, 100, 100, 0, 1), 0)
        << stranger;
    EXPECT_EQ(TerPdfEnd(TER_TRUE, stranger), 0) << stranger;
  }
  EXPECT_EQ(pages, -7);
  // A real window still fails when the page-count pointer is null.
  EXPECT_EQ(TerGetPageCount(window, nullptr, nullptr), 0);
  // A null file name or a null job pointer fails, and job keeps its -7.
  EXPECT_EQ(TerPdfStart(nullptr, &job, "", "", "", "", "", "", ""), 0);
  EXPECT_EQ(TerPdfStart("x.pdf", nullptr, "", "", "", "", "", "", ""), 0);
  EXPECT_EQ(job, -7);
  EXPECT_EQ(StrToHandle(nullptr, 5), 0);
  EXPECT_EQ(StrToHandle("abc", -1), 0);
  EXPECT_EQ(CreateTerWindow(nullptr), 0);
  EXPECT_EQ(TerMergePrintVB(nullptr, 0, nullptr, nullptr), 0);
  EXPECT_EQ(TerAttachPainter(nullptr, nullptr), 0);
  EXPECT_EQ(TerDetachPainter(dc), TER_TRUE);
  // A second detach fails, and the detached number no longer draws.
  EXPECT_EQ(TerDetachPainter(dc), 0);
  EXPECT_EQ(TerPrintPreview(window, dc, 0, 0, 100, 100, 0, 1), 0);  // detached
}

// The preview draws every page into a surface of A4's proportions: a landscape section's
// page keeps its own proportions there, centred, not squeezed into the portrait surface.
TEST(Ter32Surface, ALandscapePageKeepsItsProportionsInAPortraitSurface) {
  // Portrait A4 first, then a landscape section with the sizes swapped; a 100-twip bottom border
  // under the landscape paragraph gives a rule whose width can be measured in pixels.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\paperw11906\\paperh16838\\margl1000\\margr1000"
      "\\pard portrait\\par\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\marglsxn1000\\margrsxn1000"
      "\\pard\\brdrb\\brdrs\\brdrw100 landscape\\par}";
  const int32_t window = windowOf(rtf);
  ASSERT_GT(window, 0);
  // 210 x 297 pixels, the A4 ratio.
  QImage image(210, 297, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    const int32_t dc = TerAttachPainter(&painter, nullptr);
    // Page index 1 is the landscape page, drawn alone.
    EXPECT_EQ(TerPrintPreview(window, dc, 0, 0, image.width(), image.height(), 1, 1), TER_TRUE);
    EXPECT_EQ(TerDetachPainter(dc), TER_TRUE);
  }
  // The page is 210 pixels wide and 210 * 11906 / 16838 = 148.5 high, from y 74 to 223.
  int top = image.height(), bottom = -1, ruleLength = 0;
  // Records the first and last rows with any dark pixel, and the largest count of dark pixels in
  // one row, which the border supplies.
  for (int y = 0; y < image.height(); ++y) {
    int dark = 0;
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    if (dark == 0) continue;
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    ruleLength = std::max(ruleLength, dark);
  }
  // The 148.5-pixel page is centred: (297 - 148.5) / 2 = 74.25 above it.
  EXPECT_GE(top, 74);
  EXPECT_LE(bottom, 223);
  // The border runs the text column's width: 14838 of 16838 twips, as many pixels of 210.
  EXPECT_NEAR(ruleLength, 210.0 * 14838 / 16838, 3);
  EXPECT_EQ(CloseTer(window, TER_TRUE), TER_TRUE);
}

TEST(Ter32Surface, ATextHandleIsTakenOverByTheWindowItMakes) {
  const std::string text = document("\\pard Once\\par");
  std::array<uint8_t, TER_ARGS_SIZE> args{};
  putInt(args.data(), 208, handleOf(text));
  putInt(args.data(), 212, static_cast<int32_t>(text.size()));
  ASSERT_EQ(CreateTerWindow(args.data()), TER_TRUE);
  const int32_t window = intAt(args.data(), 232);
  // Cleared so that a window number written by the second call would show.
  putInt(args.data(), 232, 0);
  EXPECT_EQ(CreateTerWindow(args.data()), 0);  // the same handle again
  EXPECT_EQ(intAt(args.data(), 232), 0);
  EXPECT_NE(window, 0);
}

TEST(Ter32Surface, PreviewDrawsTheAskedPageInProportionIntoTheRectangle) {
  // A 2:1 page (20000 x 10000 twips) with large letters, so there is ink to locate.
  const int32_t window = windowOf(document("\\pard\\fs96 MMMMMMMM\\par", "\\paperw20000\\paperh10000"));
  QImage image(300, 300, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    const int32_t dc = TerAttachPainter(&painter, nullptr);
    EXPECT_EQ(TerPrintPreview(window, dc, 0, 0, 300, 300, 0, 1), TER_TRUE);
    // Index 1 is past the only page, so the call fails.
    EXPECT_EQ(TerPrintPreview(window, dc, 0, 0, 300, 300, 1, 1), 0);  // no second page
    TerDetachPainter(dc);
  }
  // A landscape page in a square keeps its shape: ink only in the middle band.
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) top = std::min(top, y), bottom = std::max(bottom, y);
  ASSERT_GE(bottom, 0);
  // A 2:1 page fitted into 300 x 300 is 300 x 150, centred from y 75 to 225.
  EXPECT_GE(top, 75);
  EXPECT_LE(bottom, 225);
}

TEST(Ter32Surface, MergePrintPutsEveryPageOnThePagedDeviceAtItsSize) {
  QTemporaryDir dir;
  const QString path = dir.filePath("printed.pdf");
  const std::string text =
      document("\\pard Fekv\xF5\\par\\page\\pard Oldal\\par", "\\paperw16838\\paperh11906");
  {
    QPdfWriter writer(path);
    QPainter painter;
    // The painter goes in unstarted with the writer as paged device; the print begins it on the
    // writer and leaves it active.
    const int32_t dc = TerAttachPainter(&painter, static_cast<QPagedPaintDevice*>(&writer));
    std::array<uint8_t, TER_PRINT_ARGS_SIZE> args = mergePrintArgs(text, dc);
    EXPECT_EQ(TerMergePrintVB(args.data(), 0, nullptr, nullptr), TER_TRUE);
    EXPECT_TRUE(painter.isActive());  // the caller ends the document
    painter.end();
    TerDetachPainter(dc);
  }
  const quillo::test::PdfInfo info = quillo::test::ReadPdfInfo(path.toStdString());
  EXPECT_EQ(info.fields.at("Pages"), "2");
  // Each page keeps the landscape paper size given in the RTF.
  EXPECT_EQ(info.pageSizes, (std::vector<std::string>{"842 x 595", "842 x 595"}));
  EXPECT_EQ(pdfText(path, {"-f", "1", "-l", "1"}).trimmed(), "Fekvő");
}

// The PDFs a PDF output context hands over, and whether it takes them.
struct TakenPdfs {
  std::vector<std::string> pdfs;
  int32_t answer = TER_TRUE;
  // Copies exactly size bytes, so the PDF needs no terminator, and returns answer so a test can
  // refuse the PDF.
  static int32_t take(void* self, const char* pdf, int64_t size) {
    auto* taken = static_cast<TakenPdfs*>(self);
    taken->pdfs.emplace_back(pdf, static_cast<std::size_t>(size));
    return taken->answer;
  }
};

TEST(Ter32Surface, MergePrintOntoPdfOutputHandsOverTheWholeDocumentOnce) {
  const std::string text =
      document("\\pard Fekv\xF5\\par\\page\\pard Oldal\\par", "\\paperw16838\\paperh11906");
  TakenPdfs taken;
  // &taken comes back to take as self on each handover.
  const int32_t dc = TerAttachPdfOutput(&TakenPdfs::take, &taken);
  ASSERT_NE(dc, 0);
  std::array<uint8_t, TER_PRINT_ARGS_SIZE> args = mergePrintArgs(text, dc);
  EXPECT_EQ(TerMergePrintVB(args.data(), 0, nullptr, nullptr), TER_TRUE);
  // A two-page document still arrives in a single call.
  ASSERT_EQ(taken.pdfs.size(), 1u);
  QTemporaryDir dir;
  const QString path = dir.filePath("taken.pdf");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(taken.pdfs[0].data(), static_cast<qint64>(taken.pdfs[0].size()));
  file.close();
  const quillo::test::PdfInfo info = quillo::test::ReadPdfInfo(path.toStdString());
  EXPECT_EQ(info.fields.at("Pages"), "2");
  // 16838 and 11906 twips at 20 per point are 841.9 x 595.3 points.
  EXPECT_EQ(info.pageSizes, (std::vector<std::string>{"841.9 x 595.3", "841.9 x 595.3"}));
  EXPECT_EQ(pdfText(path, {"-f", "1", "-l", "1"}).trimmed(), "Fekvő");

  // A text already taken (the handle is closed) reaches nobody; a PDF not taken fails the print.
  EXPECT_EQ(TerMergePrintVB(args.data(), 0, nullptr, nullptr), 0);
  EXPECT_EQ(taken.pdfs.size(), 1u);
  taken.answer = 0;
  putInt(args.data(), 132, handleOf(text));
  // A fresh handle prints, but take answers 0, so the print reports failure.
  EXPECT_EQ(TerMergePrintVB(args.data(), 0, nullptr, nullptr), 0);
  EXPECT_EQ(TerDetachPainter(dc), TER_TRUE);
  // Without a callback no output context is made.
  EXPECT_EQ(TerAttachPdfOutput(nullptr, &taken), 0);
}

TEST(Ter32Surface, PdfJobWritesTheWindowsPagesAndItsInformation) {
  QTemporaryDir dir;
  const int32_t window = windowOf(kThreePages);
  const QByteArray file = QFile::encodeName(dir.filePath("out.pdf"));
  int32_t job = 0;
  // A null pointer among the strings is accepted like an empty one.
  const int32_t started = TerPdfStart(file.constData(), &job, "Velmark", "MERIN", "MERIN", "", nullptr,
                                      "2026.12.13 09:08:07", "");
  ASSERT_EQ(started, TER_TRUE);
  EXPECT_EQ(TerPdfPrintPage(window, job, TER_TRUE), TER_TRUE);
  // A job holds one window's document; a second print into it fails.
  EXPECT_EQ(TerPdfPrintPage(window, job, TER_TRUE), 0);  // one document per file
  EXPECT_EQ(TerPdfEnd(started, job), TER_TRUE);
  EXPECT_EQ(TerPdfEnd(started, job), 0);  // closed
  std::map<std::string, std::string> fields =
      quillo::test::ReadPdfInfo(dir.filePath("out.pdf").toStdString()).fields;
  EXPECT_EQ(fields["Author"], "Velmark");
  EXPECT_EQ(fields["Title"], "MERIN");
  EXPECT_EQ(fields["Subject"], "MERIN");
  // One TerPdfPrintPage call wrote all three of the window's pages.
  EXPECT_EQ(fields["Pages"], "3");
  // pdfinfo adds the time zone it shows the time in.
  EXPECT_TRUE(fields["CreationDate"].starts_with("Sun Dec 13 09:08:07 2026")) << fields["CreationDate"];
  EXPECT_EQ(pdfText(dir.filePath("out.pdf"), {"-f", "3", "-l", "3"}).trimmed(), "Three");
}

TEST(Ter32Surface, ATextThatCannotBeLaidOutGivesNoWindowAndNoPrint) {
  std::string text = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
  // 300000 four-byte words make the 1.2 MB paragraph.
  for (int i = 0; i < 300000; ++i) text += "szo ";  // one paragraph of 1.2 MB
  text += "}";
  const auto length = static_cast<int32_t>(text.size());
  std::array<uint8_t, TER_ARGS_SIZE> window{};
  putInt(window.data(), 208, handleOf(text));
  putInt(window.data(), 212, length);
  // -7 at 232 shows whether a failed CreateTerWindow writes a window number.
  putInt(window.data(), 232, -7);
  QTemporaryDir dir;
  QPdfWriter writer(dir.filePath("printed.pdf"));
  QPainter painter;
  const int32_t dc = TerAttachPainter(&painter, static_cast<QPagedPaintDevice*>(&writer));
  std::array<uint8_t, TER_PRINT_ARGS_SIZE> print = mergePrintArgs(text, dc);
  {
    // Both calls must fail while full is in scope; the scope ends before the same text is tried
    // again.
    const test::FailingLargeAllocations full(std::size_t{1} << 20);  // reading the text needs more
    EXPECT_EQ(CreateTerWindow(window.data()), 0);
    EXPECT_EQ(TerMergePrintVB(print.data(), 0, nullptr, nullptr), 0);
  }
  EXPECT_EQ(intAt(window.data(), 232), -7);  // no window number written
  // The failed print never began the painter.
  EXPECT_FALSE(painter.isActive());          // nothing printed
  TerDetachPainter(dc);
  EXPECT_GT(windowOf(text), 0);  // the same text, with memory to spare
}

TEST(Ter32Surface, APdfThatCannotBeWrittenIsAFailure) {
  const int32_t window = windowOf(kThreePages);
  int32_t job = 0;
  // Starting does not touch the path, so it succeeds; the failure shows only when the job ends.
  ASSERT_EQ(TerPdfStart("/nonexistent-dir/out.pdf", &job, "", "", "", "", "", "", ""), TER_TRUE);
  EXPECT_EQ(TerPdfPrintPage(window, job, TER_TRUE), TER_TRUE);
  EXPECT_EQ(TerPdfEnd(TER_TRUE, job), 0);
  std::array<char, 64> reason{};
  // The return is the length of the reason, 25 characters here.
  EXPECT_EQ(TerPdfError(reason.data(), static_cast<int32_t>(reason.size())), 25);
  EXPECT_STREQ(reason.data(), "No such file or directory");
  // With 3 bytes of room two characters and the NUL fit, so the return is 2.
  EXPECT_EQ(TerPdfError(reason.data(), 3), 2);  // cut to fit, with its NUL
  EXPECT_STREQ(reason.data(), "No");
}

TEST(Ter32Surface, ALongTextShowsItsFirstPageWhileTheRestIsLaidOut) {
  std::string body;
  // Forty pages each end in \page, and "Last" adds a 41st.
  for (int i = 1; i <= 40; ++i) body += "\\pard Page " + std::to_string(i) + "\\par\\page\n";
  body += "\\pard Last\\par";
  const int32_t window = windowOf(document(body));
  int32_t pages = -7, scratch = 0;
  EXPECT_EQ(TerGetPageCount(window, &pages, &scratch), TER_TRUE);
  // The window lays out lazily; 0 means the count is not known yet.
  EXPECT_EQ(pages, 0);  // not known yet
  QImage image(100, 141, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  const int32_t dc = TerAttachPainter(&painter, nullptr);
  // Drawing page 0 lays out only as far as that page needs.
  EXPECT_EQ(TerPrintPreview(window, dc, 0, 0, 100, 141, 0, 1), TER_TRUE);
  EXPECT_EQ(TerGetPageCount(window, &pages, &scratch), TER_TRUE);
  EXPECT_EQ(pages, 0);  // the first page needed no more
  int slices = 0;
  while (TerLayOutMore(window, 0) == TER_TRUE) ++slices;
  EXPECT_GT(slices, 0);
  EXPECT_EQ(TerGetPageCount(window, &pages, &scratch), TER_TRUE);
  EXPECT_EQ(pages, 41);  // the last on a page of its own
  // With everything laid out there is no slice left, so 0.
  EXPECT_EQ(TerLayOutMore(window, 0), 0);
  TerDetachPainter(dc);
  EXPECT_EQ(CloseTer(window, TER_TRUE), TER_TRUE);
  EXPECT_EQ(TerLayOutMore(window, 0), 0);  // closed
}

// A page shows its own numbers however often and in whatever order it is drawn: where every
// line of the header shows the page number, the header is laid out as the page is drawn
// (the page keeps too little of it to tell), else the page keeps its line of its own.
TEST(Ter32Surface, APageDrawnAgainOrOutOfOrderShowsItsOwnNumbers) {
  struct Case {
    const char* name;
    // How many header lines carry a PAGE field; 40 covers every line, 1 leaves the others plain.
    int numberedLines;
  };
  for (const Case& c : {Case{"every line numbered", 40}, Case{"one line numbered", 1}}) {
    SCOPED_TRACE(c.name);
    std::string header = "{\\header";
    for (int i = 0; i < c.numberedLines; ++i)
      header +=
          "\\pard\\fs12 Line " + std::to_string(i) + " page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par";
    header += "}";
    std::string body;
    for (int i = 1; i <= 12; ++i) body += "\\pard Body " + std::to_string(i) + "\\par\\page\n";
    // The tall top margin leaves room for the header above the body on every page.
    const int32_t window =
        windowOf(document(header + body + "\\pard Body 13\\par", "\\margt6000\\headery300"));
    ASSERT_GT(window, 0);
    QTemporaryDir dir;
    const QString path = dir.filePath("drawn.pdf");
    // Pages repeat and go backwards, so a header number kept from an earlier draw would show on
    // the wrong page.
    const std::vector<int> order = {1, 12, 1, 12, 3, 2, 13};
    {
      QPdfWriter pdf(path);
      QPainter painter(&pdf);
      const int32_t dc = TerAttachPainter(&painter, &pdf);
      for (std::size_t i = 0; i < order.size(); ++i) {
        // Every draw gets its own PDF page; a new page is started before each draw but the first.
        if (i > 0) pdf.newPage();
        // order holds page numbers from 1, the preview takes indices from 0.
        EXPECT_EQ(TerPrintPreview(window, dc, 0, 0, pdf.width(), pdf.height(), order[i] - 1, 1), TER_TRUE);
      }
      TerDetachPainter(dc);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      // Only the PDF page drawn at step i + 1 is extracted.
      const QString text = pdfText(path, {"-f", QString::fromStdString(n), "-l", QString::fromStdString(n)});
      const QString page = QString::number(order[i]);
      EXPECT_TRUE(text.contains("Body " + page + "\n")) << text.toStdString();
      // Every numbered header line is present and each shows the drawn page's own number.
      EXPECT_EQ(text.count(QRegularExpression("page \\d+")), c.numberedLines) << text.toStdString();
      EXPECT_EQ(text.count("page " + page + "\n"), c.numberedLines)
          << "drawn " << n << ": " << text.toStdString();
    }
    EXPECT_EQ(CloseTer(window, TER_TRUE), TER_TRUE);
  }
}

}  // namespace
}  // namespace quillo::engine
