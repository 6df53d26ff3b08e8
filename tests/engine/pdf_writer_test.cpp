// The engine's own PDF writer: number and text syntax, page content, TrueType subsets,
// and whole files read back with poppler's tools.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainterPath>
#include <QProcess>
#include <QRawFont>
#include <QTemporaryDir>
#include <cmath>
#include <fstream>
#include <limits>

#include "fonts/truetype_file.h"
#include "pdf/pdf_object_writer.h"
#include "pdf/pdf_page_content.h"
#include "quillo_engine/engine.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

struct NumberCase {
  double value;
  int decimals;
  const char* text;
};

class PdfNumberTest : public testing::TestWithParam<NumberCase> {};

TEST_P(PdfNumberTest, IsWrittenInTheShortestFixedForm) {
  std::string out;
  appendNumber(out, GetParam().value, GetParam().decimals);
  EXPECT_EQ(out, GetParam().text);
}

// Worked cases: -1572.25 at one place rounds away from zero to "-1572.3", and 12.5 at none to
// "13". -0.0004 at three places rounds to zero and loses its sign. 1e20 is written out in full
// with no exponent. NaN and infinity both come out as "0".
INSTANTIATE_TEST_SUITE_P(Numbers, PdfNumberTest,
                         testing::Values(NumberCase{0, 2, "0"}, NumberCase{1, 3, "1"},
                                         NumberCase{0.05, 2, "0.05"}, NumberCase{841.89, 3, "841.89"},
                                         NumberCase{-1572.25, 1, "-1572.3"}, NumberCase{-0.0004, 3, "0"},
                                         NumberCase{12.5, 0, "13"},
                                         NumberCase{1e20, 2, "100000000000000000000"},
                                         NumberCase{std::numeric_limits<double>::quiet_NaN(), 2, "0"},
                                         NumberCase{std::numeric_limits<double>::infinity(), 2, "0"}));

// A string of printable ASCII becomes a literal in parentheses, with '(', ')' and '\' each escaped
// by a backslash. Any other character switches the whole string to hex UTF-16BE after the FEFF
// mark. For example, U+1F600 becomes the surrogate pair D83D DE00.
TEST(PdfTextStringTest, AsciiIsLiteralAndAnythingElseUtf16) {
  std::string out;
  appendTextString(out, U"a(b)\\");
  EXPECT_EQ(out, "(a\\(b\\)\\\\)");
  out.clear();
  appendTextString(out, U"\u00E9\U0001F600");
  EXPECT_EQ(out, "<FEFF00E9D83DDE00>");
  out.clear();
  // The tab alone forces the hex form, so even the plain letters are written as 0074, 0061 and so
  // on.
  appendTextString(out, U"tab\there");  // control characters are not literal
  EXPECT_EQ(out, "<FEFF00740061006200090068006500720065>");
}

// Glyph 1 is 500/1000 em wide; at 200 twips it advances 100 twips. Glyph numbers are
// two bytes of a literal string, with the bytes a reader would misread escaped.
TEST(PdfPageContentTest, GlyphsMoveOnlyWhereTheLayoutPlacedThemApart) {
  using namespace std::string_literals;
  // Worked numbers for the expected stream: "0.05 0 0 -0.05 0 50 cm" scales twips to points (1/20)
  // and flips y, and 50 is the 1000-twip page height in points.
  DisplayPage page;
  page.width = 2000;
  page.height = 1000;
  // A rule from (10, 20) to (110, 20), 15 twips thick; it appears as the "15 w" and "m ... l S"
  // lines after the "2 J" cap setting.
  page.content.rules.push_back(RuleItem{10, 20, 110, 20, 15});
  // Positions 100, 200, 400, 500 at size 200: 100 to 200 is glyph 1's own advance (500/1000 x
  // 200), so no adjustment is written. 200 to 400 is 100 twips more, which is 500 thousandths of
  // 200, and gives the -500 in TJ. 400 to 500 is again natural. Glyph 0x0D29 is the bytes 0x0D and
  // ')', both escaped.
  page.content.glyphRuns.push_back(GlyphRunItem{0, 200, 500, {1, 1, 1, 0x0D29}, {100, 200, 400, 500}});
  // This run uses face 1, and the expected content has no text object for it.
  page.content.glyphRuns.push_back(GlyphRunItem{1, 200, 700, {2}, {100}});  // a face not embedded
  std::vector<PdfFace> faces(2);
  faces[0].widths = {0, 500, 250};
  // pageContent marks each glyph of face 0 that it draws. 0x0D29 lies beyond the three-entry
  // table, and the vector keeps its size of three.
  faces[0].used = {false, false, false};
  const std::string content = pageContent(page, faces);
  EXPECT_EQ(content,
            "0.05 0 0 -0.05 0 50 cm\n2 J\n15 w\n10 20 m 110 20 l S\n"
            "BT\n/F0 200 Tf\n1 0 0 -1 100 500 Tm\n[(\0\1\0\1)-500(\0\1\\r\\))]TJ\nET\n"s);
  EXPECT_EQ(faces[0].used, (std::vector<bool>{false, true, false}));
}

// Resolves the regular (not bold, not italic) "Arial" face through the font book and returns the
// file it comes from.
std::string arialFile(FontBook& fonts) { return fonts.fileName(fonts.resolve("Arial", false, false)); }

// Each byte string is written to its own file, and load must return false for all of them and for
// a path that does not exist.
TEST(TrueTypeFileTest, RefusesWhatIsNoTrueTypeFont) {
  QTemporaryDir dir;
  FontBook fonts;
  const std::string font = test::readFile(arialFile(fonts));
  const std::pair<const char*, std::string> cases[] = {{"empty", ""},
                                                       {"text", "{\\rtf1 not a font}"},
                                                       {"cut", font.substr(0, 200)},
                                                       {"header only", font.substr(0, 12)}};
  for (const auto& [name, bytes] : cases) {
    const std::string path = dir.filePath(name).toStdString();
    // The temporary stream is flushed and closed at the end of the statement, before load opens
    // the file.
    std::ofstream(path, std::ios::binary) << bytes;
    TrueTypeFile file;
    EXPECT_FALSE(file.load(path)) << name;
  }
  TrueTypeFile missing;
  EXPECT_FALSE(missing.load(dir.filePath("none.ttf").toStdString()));
}

TEST(TrueTypeFileTest, ReadsTheValuesAFontDescriptorNeeds) {
  FontBook fonts;
  TrueTypeFile file;
  ASSERT_TRUE(file.load(arialFile(fonts)));
  EXPECT_EQ(file.postScriptName(), "LiberationSans");
  // 2048 is the em size the file declares. The advance read from the file must match the font
  // book's advance for 'A', in the same units.
  EXPECT_EQ(file.unitsPerEm(), 2048);
  const int face = fonts.resolve("Arial", false, false);
  const uint32_t a = fonts.glyph(face, U'A');
  EXPECT_EQ(file.advance(a), static_cast<int>(fonts.advance(face, U'A')));
  // A glyph number equal to glyphCount is one past the last glyph, and its advance reads as 0.
  EXPECT_EQ(file.advance(static_cast<uint32_t>(file.glyphCount())), 0);
}

// A font collection of whole font files, their table offsets counted from the start of the
// collection as the format has them.
std::string collectionOf(const std::vector<std::string>& fonts) {
  // Writes v big-endian over four bytes that must already exist; it never grows the string.
  const auto put32 = [](std::string& out, std::size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k)
      out[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (24 - 8 * k) & 0xFF);
  };
  // Reads `bytes` bytes at `at` as one big-endian number.
  const auto get = [](const std::string& in, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k)
      v = v << 8 | static_cast<unsigned char>(in[at + static_cast<std::size_t>(k)]);
    return v;
  };
  // Header: the "ttcf" tag, version 1.0, the font count, then one 32-bit offset per font. For two
  // fonts that is 12 + 8 = 20 bytes.
  std::string out(12 + 4 * fonts.size(), '\0');
  out.replace(0, 4, "ttcf");
  put32(out, 4, 0x00010000);
  put32(out, 8, static_cast<uint32_t>(fonts.size()));
  for (std::size_t f = 0; f < fonts.size(); ++f) {
    // Pads each font's start to a multiple of four, as TrueType offsets are aligned: 20 stays 20
    // and 21 becomes 24.
    out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
    const std::size_t base = out.size();
    put32(out, 12 + 4 * f, static_cast<uint32_t>(base));
    out += fonts[f];
    // The table count sits at byte 4 of the font. Each table record is 16 bytes after the 12-byte
    // header, with its offset at +8. Adding `base` turns an offset from the font's own start into
    // one from the collection's start.
    for (uint32_t t = 0, n = get(fonts[f], 4, 2); t < n; ++t) {
      const std::size_t record = base + 12 + 16 * static_cast<std::size_t>(t);
      put32(out, record + 8, static_cast<uint32_t>(get(out, record + 8, 4) + base));
    }
  }
  return out;
}

// Face 1 of a two-font collection must read exactly like the bold serif file on its own, and face
// 2 must be refused.
TEST(TrueTypeFileTest, ReadsOneFaceOfACollectionAsAFontOfItsOwn) {
  QTemporaryDir dir;
  FontBook fonts;
  const std::string serifBold = fonts.fileName(fonts.resolve("Times New Roman", true, false));
  const std::string path = dir.filePath("two.ttc").toStdString();
  std::ofstream(path, std::ios::binary)
      << collectionOf({test::readFile(arialFile(fonts)), test::readFile(serifBold)});
  TrueTypeFile second, alone, missing;
  ASSERT_TRUE(second.load(path, 1));
  ASSERT_TRUE(alone.load(serifBold));
  EXPECT_EQ(second.postScriptName(), "LiberationSerif-Bold");
  EXPECT_EQ(second.glyphCount(), alone.glyphCount());
  EXPECT_EQ(second.table("head"), alone.table("head"));
  EXPECT_FALSE(missing.load(path, 2));
  // standalone() rebuilds a single-font file from the collection face; Qt must accept it and see
  // the serif family at bold weight.
  const std::string bytes = second.standalone();
  const QRawFont raw(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), 1000);
  ASSERT_TRUE(raw.isValid());
  EXPECT_EQ(raw.familyName(), "Liberation Serif");
  EXPECT_EQ(raw.weight(), QFont::Bold);
}

TEST(TrueTypeFileTest, SubsetKeepsTheOutlinesOfTheGlyphsDrawnAndTheirParts) {
  QTemporaryDir dir;
  FontBook fonts;
  const int face = fonts.resolve("Arial", false, false);
  TrueTypeFile file;
  ASSERT_TRUE(file.load(fonts.fileName(face)));
  // U+0150 is an accented capital. Whether it draws on other glyphs as parts, those parts must
  // survive the subset for its outline to match.
  const uint32_t a = fonts.glyph(face, U'A'), accented = fonts.glyph(face, U'\u0150'),
                 b = fonts.glyph(face, U'B');
  // The keep vector is indexed by glyph number and covers every glyph of the font.
  std::vector<bool> keep(static_cast<std::size_t>(file.glyphCount()), false);
  keep[a] = keep[accented] = true;
  const std::string subset = file.subset(keep);
  // With only two glyphs kept, the subset must be less than a tenth of the font file's size.
  EXPECT_LT(subset.size() * 10, test::readFile(fonts.fileName(face)).size());

  const std::string path = dir.filePath("subset.ttf").toStdString();
  std::ofstream(path, std::ios::binary) << subset;
  TrueTypeFile reread;
  ASSERT_TRUE(reread.load(path));
  // Kept glyphs keep their numbers, so the subset still counts past the highest one kept.
  EXPECT_GT(reread.glyphCount(), static_cast<int>(std::max(a, accented)));
  EXPECT_LT(reread.glyphCount(), file.glyphCount());  // glyphs after the last one kept are gone
  EXPECT_EQ(reread.advance(accented), file.advance(accented));

  const QRawFont original = fonts.rawFont(face);
  const QRawFont cut(QByteArray(subset.data(), static_cast<qsizetype>(subset.size())), 2048);
  ASSERT_TRUE(cut.isValid());
  // The kept glyphs' outlines must have the same bounds as in the original font. B keeps its
  // number but loses its outline.
  for (uint32_t glyph : {a, accented})
    EXPECT_EQ(cut.pathForGlyph(glyph).boundingRect(), original.pathForGlyph(glyph).boundingRect()) << glyph;
  EXPECT_TRUE(cut.pathForGlyph(b).isEmpty());
  EXPECT_FALSE(original.pathForGlyph(b).isEmpty());
}

// Starts `program`, waits up to test::kChildLimitMs, and returns its standard output. Standard
// error goes into `errors` when that is given. On a timeout, whatever was read so far is returned.
QString run(const QString& program, const QStringList& args, QString* errors = nullptr) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(test::kChildLimitMs);
  if (errors) *errors = QString::fromUtf8(process.readAllStandardError());
  return QString::fromUtf8(process.readAllStandardOutput());
}

using Tiles = std::vector<std::vector<int>>;

// Darkness per 10 x 10 pixel tile of a page image, so that two rasterisers can be
// compared without asking for the same anti-aliasing.
Tiles inkTiles(const QImage& image) {
  // The grid rounds up, so a partial tile at the right or bottom edge holds fewer pixels: a width
  // of 595 gives 60 columns, the last 5 pixels wide.
  Tiles tiles(static_cast<std::size_t>((image.height() + 9) / 10),
              std::vector<int>(static_cast<std::size_t>((image.width() + 9) / 10), 0));
  // White adds 0 and black adds 255 per pixel, so a full tile can reach 25500.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      tiles[static_cast<std::size_t>(y / 10)][static_cast<std::size_t>(x / 10)] +=
          255 - qGray(image.pixel(x, y));
  return tiles;
}

int around(const Tiles& tiles, std::size_t row, std::size_t column) {
  int sum = 0;
  // Sums the 3 x 3 block of tiles centred on (row, column), clipped at the grid's edges.
  for (std::size_t r = row > 0 ? row - 1 : 0; r <= row + 1 && r < tiles.size(); ++r)
    for (std::size_t c = column > 0 ? column - 1 : 0; c <= column + 1 && c < tiles[r].size(); ++c)
      sum += tiles[r][c];
  return sum;
}

// Tiles with ink in `a` and less than half as much in the same place of `b`, give or
// take one tile (a rasteriser may put a thin rule one pixel off).
int inkMissing(const Tiles& a, const Tiles& b) {
  // A tile counts as inked when it is darker than ten black pixels out of its hundred.
  constexpr int kInk = 255 * 10;
  int missing = 0;
  for (std::size_t r = 0; r < a.size(); ++r)
    for (std::size_t c = 0; c < a[r].size(); ++c)
      missing += a[r][c] > kInk && around(b, r, c) * 2 < a[r][c] ? 1 : 0;
  return missing;
}

TEST(PdfFileTest, DrawsWhatThePainterDraws) {
  QTemporaryDir dir;
  const RenderedDocument doc(test::readFile(std::string(ENGINE_FIXTURES) + "/table.rtf"));
  const QString pdf = dir.filePath("table.pdf"), png = dir.filePath("painted.png");
  // The PDF and the painter's PNG come from one laid-out document, and the PNG is painted at the
  // 72 dpi that pdftoppm is given below.
  ASSERT_TRUE(doc.writePdf(pdf, {}));
  ASSERT_TRUE(doc.writePng(png, 0, 72));
  QString errors;
  // -singlefile makes pdftoppm write "read.png" without a page number.
  run("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, dir.filePath("read")},
      &errors);
  EXPECT_EQ(errors, "");  // poppler found nothing to complain about
  const Tiles painted = inkTiles(QImage(png)), read = inkTiles(QImage(dir.filePath("read.png")));
  ASSERT_EQ(painted.size(), read.size());
  // Compared with a blank page, more than 500 tiles must count as missing, so the page has enough
  // ink for the two checks below to mean something.
  EXPECT_GT(inkMissing(painted, Tiles(painted.size(), std::vector<int>(painted[0].size(), 0))), 500);
  // Checked both ways: poppler drops nothing the painter drew, and adds nothing in a place where
  // the painter drew nothing.
  EXPECT_EQ(inkMissing(painted, read), 0);
  EXPECT_EQ(inkMissing(read, painted), 0);
}

TEST(PdfFileTest, TextComesBackWordForWordAndTheFileIsSound) {
  QTemporaryDir dir;
  // Justified text, a dotted leader and a second font: glyphs placed apart from their widths.
  const RenderedDocument doc(test::document(
      "\\pard\\qj \\f2 Eredm\\'e9nylista \\f0 \\'c1rv\\'edzt\\'fbr\\'f5 t\\'fck\\'f6rf\\'far\\'f3g\\'e9p "
      "second line of a justified paragraph that runs on\\par"
      "\\pard\\tqr\\tldot\\tx7000 Name\\tab 12,5\\par"));
  const QString pdf = dir.filePath("text.pdf");
  ASSERT_TRUE(doc.writePdf(pdf, {}));
  QString errors;
  // "-" sends the text to standard output. The dots of the tab leader are turned into spaces and
  // all runs of white space collapsed before comparing.
  QString text = run("pdftotext", {"-enc", "UTF-8", pdf, "-"}, &errors);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(
      text.replace('.', ' ').simplified().toStdString(),
      "Eredménylista Árvíztűrő tükörfúrógép second line of a justified paragraph that runs on Name 12,5");
  const QString fonts = run("pdffonts", {pdf});
  // Embedded subsets are listed as a tag, a '+' and the font name. The trailing space keeps
  // "+LiberationSans" from matching a longer name.
  EXPECT_TRUE(fonts.contains("+LiberationSerif ")) << fonts.toStdString();
  EXPECT_TRUE(fonts.contains("+LiberationSans ")) << fonts.toStdString();
}

TEST(PdfFileTest, ALineIsWrittenInReadingOrderWhateverItsFaces) {
  QTemporaryDir dir;
  const RenderedDocument doc(test::document(
      "\\pard A \\b bold\\b0 , an \\i italic\\i0 . and \\f2 serif\\f0 ; \\cf1 red\\cf0 ! end\\par",
      "{\\colortbl;\\red255\\green0\\blue0;}"));
  const QString pdf = dir.filePath("order.pdf");
  ASSERT_TRUE(doc.writePdf(pdf, {}));
  // -raw keeps the order of the content stream, so a change of face or colour mid-line must not
  // reorder the words.
  EXPECT_EQ(run("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"}).simplified().toStdString(),
            "A bold, an italic. and serif; red! end");
}

// Carlito draws "ffi", "ft", "tt" as single glyphs: search and copy still find the letters.
TEST(PdfFileTest, LigaturesComeBackAsTheirLetters) {
  QTemporaryDir dir;
  const RenderedDocument doc(
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Calibri;}}\\pard\\f0 official staff fitted little flags\\par}");
  const QString pdf = dir.filePath("ligatures.pdf");
  ASSERT_TRUE(doc.writePdf(pdf, {}));
  EXPECT_EQ(run("pdftotext", {"-enc", "UTF-8", pdf, "-"}).simplified().toStdString(),
            "official staff fitted little flags");
}

}  // namespace
}  // namespace quillo::engine
