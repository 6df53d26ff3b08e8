// Drawing, PNG, PDF, paged devices and the command-line tool, with real files.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "quillo_engine/engine.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;

QString run(const QString& program, const QStringList& args, int* exitCode = nullptr,
            QString* errors = nullptr) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(test::kChildLimitMs);
  if (exitCode) *exitCode = process.exitCode();
  if (errors) *errors = QString::fromUtf8(process.readAllStandardError());
  return QString::fromUtf8(process.readAllStandardOutput());
}

int inkedPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 224) ++dark;
  return dark;
}

// "Árvíztűrő tükörfúrógép" in Windows-1250, as the report conversion writes it.
const std::string kTwoPages =
    document("\\pard \xC1rv\xEDzt\xFBr\xF5 t\xFCk\xF6rf\xFAr\xF3g\xE9p\\par\\page\\pard Second\\par");

TEST(OutputTest, PaintsAPageScaledIntoAnyRectangle) {
  RenderedDocument doc(kTwoPages);
  ASSERT_EQ(doc.pageCount(), 2);
  QImage small(100, 100, QImage::Format_RGB32), large(400, 400, QImage::Format_RGB32);
  for (QImage* image : {&small, &large}) {
    image->fill(Qt::white);
    QPainter painter(image);
    doc.paintPage(painter, 0, QRectF(0, 0, image->width(), image->height()));
  }
  EXPECT_GT(inkedPixels(small), 0);
  EXPECT_GT(inkedPixels(large), inkedPixels(small));  // same page, more pixels per glyph
  QImage blank(50, 50, QImage::Format_RGB32);
  blank.fill(Qt::white);
  QPainter painter(&blank);
  doc.paintPage(painter, 7, QRectF(0, 0, 50, 50));  // out of range: nothing
  painter.end();
  EXPECT_EQ(inkedPixels(blank), 0);
}

TEST(OutputTest, WritesPngAtTheRequestedResolution) {
  QTemporaryDir dir;
  RenderedDocument doc(kTwoPages);
  const QString path = dir.filePath("p.png");
  ASSERT_TRUE(doc.writePng(path, 1, 144));
  const QImage image(path);
  EXPECT_EQ(image.width(), 1000);  // 10000 twips at 144 dpi
  EXPECT_EQ(image.height(), 1000);
  EXPECT_FALSE(doc.writePng(dir.filePath("none.png"), 2, 144));
}

TEST(OutputTest, PdfHoldsEveryPageWithEmbeddedFontsAndItsInformation) {
  QTemporaryDir dir;
  RenderedDocument doc(kTwoPages);
  PdfInfo info;
  info.title = "Eredm\xE9nylista";  // Windows-1250
  info.creator = "MERIN";
  info.author = "Velmark";
  info.subject = "MERIN";
  info.keywords = "a<b";
  info.creationDate = "2026.12.13 10:00:00";
  const QString path = dir.filePath("out.pdf");
  ASSERT_TRUE(doc.writePdf(path, info));
  const QString pdfInfo = run("pdfinfo", {path});
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Pages:\\s+2\\n"))) << pdfInfo.toStdString();
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Title:\\s+Eredménylista\\n"))) << pdfInfo.toStdString();
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Creator:\\s+MERIN\\n")));
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Author:\\s+Velmark\\n"))) << pdfInfo.toStdString();
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Subject:\\s+MERIN\\n")));
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Keywords:\\s+a<b\\n")));
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Page size:\\s+500 x 500 pts")));
  const QString xmp = run("pdfinfo", {"-meta", path});
  EXPECT_TRUE(xmp.contains("<dc:creator><rdf:Seq><rdf:li>Velmark</rdf:li>")) << xmp.toStdString();
  EXPECT_TRUE(xmp.contains("<pdf:Keywords>a&lt;b</pdf:Keywords>"));
  // The creation time as the caller wrote it, and as a proper date in both places.
  EXPECT_TRUE(xmp.contains(
      QRegularExpression("<xmp:CreateDate>2026-12-13T10:00:00[+-]\\d\\d:\\d\\d</xmp:CreateDate>")))
      << xmp.toStdString();
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression("CreationDate:\\s+\\w+ Dec 13 10:00:00 2026")))
      << pdfInfo.toStdString();
  EXPECT_TRUE(run("strings", {path}).contains("/CreationTime (2026.12.13 10:00:00)"));
  const QString fonts = run("pdffonts", {path});
  EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
  EXPECT_FALSE(fonts.contains(QRegularExpression("Identity-H\\s+no")))
      << fonts.toStdString();  // all embedded
  EXPECT_EQ(run("pdftotext", {"-f", "1", "-l", "1", path, "-"}).trimmed(), "Árvíztűrő tükörfúrógép");
}

TEST(OutputTest, PdfIntoAnUnwritablePlaceFails) {
  RenderedDocument doc(kTwoPages);
  EXPECT_FALSE(doc.writePdf("/nonexistent-dir/x.pdf", {}));
}

TEST(OutputTest, PrintsOnePrinterPagePerPage) {
  QTemporaryDir dir;
  RenderedDocument doc(kTwoPages);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  ASSERT_TRUE(doc.print(printer));
  const QString pdfInfo = run("pdfinfo", {dir.filePath("printed.pdf")});
  EXPECT_TRUE(pdfInfo.contains(QRegularExpression("Pages:\\s+2\\n"))) << pdfInfo.toStdString();
  EXPECT_EQ(run("pdftotext", {"-f", "2", "-l", "2", dir.filePath("printed.pdf"), "-"}).trimmed(), "Second");
}

// One empty cell from x 1000 to 4000 twips with a top and a right border `brdrw` twips
// wide: the top rule is the only ink on the column at x 2500, the right one the only ink
// on the line through the cell's middle.
std::string ruledCell(int brdrw) {
  const std::string w = "\\brdrs\\brdrw" + std::to_string(brdrw);
  return document("\\trowd\\clbrdrt" + w + "\\clbrdrr" + w + "\\cellx3000 \\pard\\intbl\\cell\\row");
}

// Dark (near black) and grey pixels along a column (`vertical`) or a line of an image.
std::pair<int, int> darkAndGrey(const QImage& image, int at, bool vertical) {
  int dark = 0, grey = 0;
  const int n = vertical ? image.height() : image.width();
  for (int i = 0; i < n; ++i) {
    const int g = qGray(vertical ? image.pixel(at, i) : image.pixel(i, at));
    if (g < 64)
      ++dark;
    else if (g < 224)
      ++grey;
  }
  return {dark, grey};
}

TEST(OutputTest, RulesOnScreenFillWholeDevicePixels) {
  struct Case {
    int dpi;
    int ratio;  // device pixels per logical pixel (a high-density screen)
    int brdrw;
    int pixels;  // thickness in device pixels
  };
  for (const Case& c : {Case{96, 1, 10, 1}, Case{150, 1, 10, 1}, Case{96, 2, 10, 1}, Case{96, 1, 60, 4},
                        Case{150, 1, 30, 3}, Case{96, 2, 30, 4}}) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, ratio " << c.ratio << ", brdrw" << c.brdrw);
    RenderedDocument doc(ruledCell(c.brdrw));
    const double logical = 10000.0 * c.dpi / 1440;  // the page's side in logical pixels
    const int side = static_cast<int>(logical * c.ratio);
    QImage image(side, side, QImage::Format_RGB32);
    image.setDevicePixelRatio(c.ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.paintPage(painter, 0, QRectF(0, 0, logical, logical));
    painter.end();
    const double toPixels = static_cast<double>(c.dpi) * c.ratio / 1440;
    EXPECT_EQ(darkAndGrey(image, static_cast<int>(2500 * toPixels), true), std::make_pair(c.pixels, 0));
    const int middle = static_cast<int>(1100 * toPixels);
    EXPECT_EQ(darkAndGrey(image, middle, false), std::make_pair(c.pixels, 0));
  }
}

TEST(OutputTest, PrintedRulesKeepTheirExactWidth) {
  // A 96 dpi printer would round a 0.5 pt rule to one of its dots, 0.75 pt.
  QTemporaryDir dir;
  RenderedDocument doc(ruledCell(10));
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("printed.pdf"));
  ASSERT_TRUE(doc.print(printer));
  // At 1440 dpi a twip is a pixel: the rule is 10 pixels thick (one more where the
  // rasteriser's coverage rounds up), a dot of that printer 15.
  run("pdftoppm", {"-r", "1440", "-gray", "-x", "2500", "-y", "0", "-W", "1", "-H", "2000", "-png",
                   "-singlefile", dir.filePath("printed.pdf"), dir.filePath("column")});
  const QImage column(dir.filePath("column.png"));
  ASSERT_FALSE(column.isNull());
  int dark = 0;
  for (int y = 0; y < column.height(); ++y) dark += qGray(column.pixel(0, y)) < 128;
  EXPECT_NEAR(dark, 10, 1);
}

TEST(OutputTest, CommandLineToolCountsPagesAndWritesFiles) {
  QTemporaryDir dir;
  const QString rtf = dir.filePath("in.rtf");
  QFile file(rtf);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(kTwoPages.data(), static_cast<qint64>(kTwoPages.size()));
  file.close();
  int code = -1;
  EXPECT_EQ(run(QUILLO_RENDER, {rtf, "--pages"}, &code), "2\n");
  EXPECT_EQ(code, 0);
  run(QUILLO_RENDER, {rtf, "--png", dir.filePath("png"), "--dpi", "72", "--pdf", dir.filePath("o.pdf")},
      &code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(QImage(dir.filePath("png/page-002.png")).width(), 500);
  EXPECT_TRUE(QFile::exists(dir.filePath("o.pdf")));
}

TEST(OutputTest, CommandLineToolReportsMisuse) {
  QString errors;
  int code = -1;
  run(QUILLO_RENDER, {"--pages"}, &code, &errors);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(errors,
            "usage: quillo-render IN.rtf [--pdf OUT.pdf] [--png DIR [--dpi N]] [--pages] [--print [--printer "
            "NAME]]\n");
  run(QUILLO_RENDER, {"/nonexistent/in.rtf", "--pages"}, &code, &errors);
  EXPECT_EQ(code, 2);
  EXPECT_EQ(errors, "quillo-render: cannot read /nonexistent/in.rtf: No such file or directory\n");
}

}  // namespace
}  // namespace quillo::engine
