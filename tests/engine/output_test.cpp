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
  process.waitForFinished(-1);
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
