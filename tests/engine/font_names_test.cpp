// The faces documents' font names resolve to: standard names to their metric-compatible
// faces, missing families by what the font table says of them, and always a face the
// PDF writer embeds with its text.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "fonts/font_book.h"
#include "quillo_engine/engine.h"
#include "rtf/rtf_reader.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::Laid;
using test::layOut;

using test::run;

// Reduces the face's path to its last component, so the expectations name a file and do not depend
// on the folder it was found in.
std::string fileOf(const FontBook& fonts, int face) {
  return QFileInfo(QString::fromStdString(fonts.fileName(face))).fileName().toStdString();
}

// Style reaches resolve two ways, as the bold and italic flags or as a suffix in the name
// ("-Bold", ",Bold", "-BoldMT", "-Oblique"), and the table expects both to end at the same file;
// "Times New Roman CE" with only the italic flag set shows the flag still applying to a name that
// carries an extra word.
TEST(FontNamesTest, StandardNamesGetTheirMetricCompatibleFaces) {
  struct Case {
    const char* name;
    bool bold;
    bool italic;
    const char* file;
  };
  const Case cases[] = {{"Helvetica", false, false, "LiberationSans-Regular.ttf"},
                        {"Helvetica", true, false, "LiberationSans-Bold.ttf"},
                        {"Helvetica-Bold", false, false, "LiberationSans-Bold.ttf"},
                        {"Helvetica-Oblique", false, false, "LiberationSans-Italic.ttf"},
                        {"Helvetica-BoldOblique", false, false, "LiberationSans-BoldItalic.ttf"},
                        {"Arial", false, false, "LiberationSans-Regular.ttf"},
                        {"ArialMT", false, false, "LiberationSans-Regular.ttf"},
                        {"Arial,Bold", false, false, "LiberationSans-Bold.ttf"},
                        {"Arial-BoldMT", false, false, "LiberationSans-Bold.ttf"},
                        {"Times", false, false, "LiberationSerif-Regular.ttf"},
                        {"Times-Roman", false, false, "LiberationSerif-Regular.ttf"},
                        {"Times-Italic", false, false, "LiberationSerif-Italic.ttf"},
                        {"Times-BoldItalic", false, false, "LiberationSerif-BoldItalic.ttf"},
                        {"Times New Roman", false, false, "LiberationSerif-Regular.ttf"},
                        {"TimesNewRomanPSMT", false, false, "LiberationSerif-Regular.ttf"},
                        {"Times New Roman CE", false, true, "LiberationSerif-Italic.ttf"},
                        {"Courier", false, false, "LiberationMono-Regular.ttf"},
                        {"Courier-Bold", false, false, "LiberationMono-Bold.ttf"},
                        {"Courier New", false, false, "LiberationMono-Regular.ttf"},
                        {"CourierNewPSMT", false, false, "LiberationMono-Regular.ttf"},
                        {"Nimbus Sans", false, false, "LiberationSans-Regular.ttf"},
                        {"Calibri", false, false, "Carlito-Regular.ttf"},
                        {"Calibri", true, true, "Carlito-BoldItalic.ttf"},
                        {"Cambria", false, false, "Caladea-Regular.ttf"},
                        {"Cambria-Bold", false, false, "Caladea-Bold.ttf"},
                        {"DejaVu Sans", false, false, "DejaVuSans.ttf"},
                        {"Liberation Serif", true, false, "LiberationSerif-Bold.ttf"}};
  // One FontBook serves every case: resolve gives a face index, and fileOf turns that index back
  // into a file name through the same book.
  FontBook fonts;
  for (const Case& c : cases)
    EXPECT_EQ(fileOf(fonts, fonts.resolve(c.name, c.bold, c.italic)), c.file) << c.name;
}

// The face of the first text of a one-font document.
std::string faceOfFontTable(const std::string& entry) {
  // laid.fonts is the book the layout resolved its faces in, so glyphRuns[0].face has to be read
  // through it and not through a fresh FontBook.
  Laid laid;
  // The entry is spliced straight after "\f0", so each case carries its own class word and family
  // name; the ";" closes the entry, and \deff0 plus \f0 make the one text run use it.
  layOut("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0" + entry + ";}}\\f0 Text\\par}", laid);
  // An empty result makes the comparison fail with a readable message instead of indexing an empty
  // vector.
  if (laid.pages.empty() || laid.pages[0].content.glyphRuns.empty()) return {};
  return fileOf(laid.fonts, laid.pages[0].content.glyphRuns[0].face);
}

TEST(FontNamesTest, FontTableTellsWhatStandsInForAMissingFamily) {
  struct Case {
    const char* entry;
    const char* file;
  };
  // The same unknown family must give the same face under \fswiss and \fnil, while a family the
  // book lacks is placed by the class word, by \fprq1, by the panose group or by a \falt name the
  // book does know.
  const Case cases[] = {
      {"\\fswiss Helvetica", "LiberationSans-Regular.ttf"},
      {"\\fnil Helvetica", "LiberationSans-Regular.ttf"},
      // fontconfig's default sans serif where the table names a sans serif, as other programs
      // here draw the theme's "Calibri Light"; the kind's own face where its default is of
      // another kind.
      {"\\fswiss Frutiger 55", "DejaVuSans.ttf"},
      {"\\fswiss\\fprq2 Calibri Light", "DejaVuSans.ttf"},
      {"\\froman Georgia", "DejaVuSerif.ttf"},
      {"\\froman Palatino", "DejaVuSerif.ttf"},
      {"\\fmodern Letter Gothic", "LiberationMono-Regular.ttf"},
      {"\\fnil\\fprq1 Monaco", "LiberationMono-Regular.ttf"},
      {"\\fnil{\\*\\panose 020b0604020202020204}Grotesk Nine", "DejaVuSans.ttf"},
      {"\\fnil{\\*\\panose 02020603050405020304}Antiqua Nine", "LiberationSerif-Regular.ttf"},
      {"\\fnil{\\*\\panose 02070309020205020404}Typewriter Nine", "LiberationMono-Regular.ttf"},
      {"\\fswiss Mystery Font{\\*\\falt Courier New}", "LiberationMono-Regular.ttf"},
      {"\\froman\\fprq2\\fcharset0 Liberation Serif{\\*\\falt Times New Roman}",
       "LiberationSerif-Regular.ttf"},
      {"\\fswiss\\fprq2\\fcharset0 DejaVu Sans", "DejaVuSans.ttf"}};
  for (const Case& c : cases) EXPECT_EQ(faceOfFontTable(c.entry), c.file) << c.entry;
  // A family fontconfig knows nothing of and no hint: its default face, a TrueType one.
  EXPECT_TRUE(QString::fromStdString(faceOfFontTable("\\fnil Frutiger 55")).endsWith(".ttf"));
}

TEST(FontNamesTest, FontTableKeepsClassPitchAlternativeAndPanose) {
  // The first entry carries every attribute the reader keeps (class, pitch, charset, panose,
  // alternative); the second carries only a class and a pitch, so one of each kind is checked.
  const Document doc = readRtf(
      "{\\rtf1{\\fonttbl{\\f3\\froman\\fprq2\\fcharset0{\\*\\panose 02020603050405020304}Liberation Serif"
      "{\\*\\falt Times New Roman};}{\\f4\\fmodern\\fprq1 Courier;}}x}");
  // Entries are stored in table order, so indices 0 and 1 stand for \f3 and \f4.
  ASSERT_EQ(doc.fonts.size(), 2u);
  EXPECT_EQ(doc.fonts[0].family, "Liberation Serif");
  EXPECT_EQ(doc.fonts[0].altFamily, "Times New Roman");
  EXPECT_EQ(doc.fonts[0].panose, "02020603050405020304");
  EXPECT_EQ(doc.fonts[0].fontClass, FontClass::Roman);
  EXPECT_EQ(doc.fonts[0].pitch, 2);
  EXPECT_EQ(doc.fonts[0].charset, 0);
  EXPECT_EQ(doc.fonts[1].family, "Courier");
  EXPECT_EQ(doc.fonts[1].fontClass, FontClass::Modern);
  EXPECT_EQ(doc.fonts[1].pitch, 1);
}

// fontconfig gives Helvetica, Times and Courier as PostScript-outline faces, which the
// PDF writer cannot embed: such a document came out without extractable text.
TEST(FontNamesTest, PdfOfAConverterDocumentHoldsAllItsText) {
  // \b and \i are never switched off, so later paragraphs also ask for bold and then bold italic
  // faces; the seven entries mix class words with \fnil and include families the book lacks.
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}{\\f1\\fnil Helvetica;}{\\f2\\froman Times;}"
      "{\\f3\\fmodern Courier;}{\\f4\\fnil Frutiger 55;}{\\f5\\fnil Palatino;}{\\f6\\fnil Bookman;}}"
      "\\f0 Alpha\\par\\f1\\b Beta\\par\\f2\\i Gamma\\par\\f3 Delta\\par\\f4 Epsilon\\par\\f5 Zeta\\par"
      "\\f6 Eta\\par}";
  QTemporaryDir dir;
  const QString pdf = dir.filePath("helvetica.pdf");
  ASSERT_TRUE(RenderedDocument(rtf).writePdf(pdf, {}));
  // simplified() folds pdftotext's line breaks into single spaces, so the seven paragraphs must
  // come out as one line of words in order.
  EXPECT_EQ(run("pdftotext", {"-enc", "UTF-8", pdf, "-"}).simplified(),
            "Alpha Beta Gamma Delta Epsilon Zeta Eta");
  // mid(2) drops the two header lines of pdffonts' table, leaving one line per font.
  const QStringList fonts = run("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
  // Without this check, a PDF with no font lines would pass the loop below with nothing tested.
  EXPECT_FALSE(fonts.isEmpty());
  // Each font line must show a CID TrueType font with Identity-H encoding and yes in pdffonts'
  // embedded, subset and Unicode-map columns.
  for (const QString& font : fonts)
    EXPECT_TRUE(font.contains(QRegularExpression("CID TrueType\\s+Identity-H\\s+yes\\s+yes\\s+yes")))
        << font.toStdString();
}

}  // namespace
}  // namespace quillo::engine
