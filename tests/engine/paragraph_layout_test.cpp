// Lines of paragraphs as drawn: the text column of the test page runs from x 1000 to 9000.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;
using test::DrawnLine;
using test::drawnLines;
using test::Laid;

std::vector<DrawnLine> linesOf(const std::string& body, const std::string& setup = "") {
  static Laid laid;  // fonts stay loaded between cases
  laid.pages.clear();
  test::layOut(document(body, setup), laid);
  return drawnLines(laid, 0);
}

const std::string kLong =
    "Sopron Tihany Szeged Debrecen Eger Kőszeg Győr Pécs Zánka verseny futam helyezés eredmény "
    "kategória rajtszám egyesület versenyző ellenőrzés különbség";

TEST(ParagraphLayoutTest, AlignsLinesLeftRightAndCentre) {
  EXPECT_NEAR(linesOf("\\pard\\ql Short\\par")[0].left, 1000, 0.5);
  EXPECT_NEAR(linesOf("\\pard\\qr Short\\par")[0].right, 9000, 0.5);
  const DrawnLine centred = linesOf("\\pard\\qc Short\\par")[0];
  EXPECT_NEAR((centred.left + centred.right) / 2, 5000, 0.5);
}

TEST(ParagraphLayoutTest, JustifiesEveryLineButTheLast) {
  const auto lines = linesOf("\\pard\\qj " + kLong + " " + kLong + "\\par");
  ASSERT_GE(lines.size(), 2u);
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_NEAR(lines[i].left, 1000, 0.5);
    EXPECT_NEAR(lines[i].right, 9000, 0.5);
  }
  EXPECT_LT(lines.back().right, 8900);
}

// A space is a gap, except before larger text: a PDF reader judges a gap by the text after
// it, and would read a small space before large text as none and join the two words.
TEST(ParagraphLayoutTest, ASpaceIsDrawnOnlyBeforeLargerText) {
  const auto glyphsDrawn = [](const std::string& body) {
    Laid laid;
    test::layOut(document(body), laid);
    std::size_t count = 0;
    for (const GlyphRunItem& run : laid.pages.at(0).content.glyphRuns) count += run.glyphs.size();
    return count;
  };
  EXPECT_EQ(glyphsDrawn("\\pard {\\fs12 six }{\\fs72 thirty}\\par"), 10u);
  EXPECT_EQ(glyphsDrawn("\\pard {\\fs72 six }{\\fs12 thirty}\\par"), 9u);
  EXPECT_EQ(glyphsDrawn("\\pard six thirty\\par"), 9u);
}

TEST(ParagraphLayoutTest, BreaksLinesInsideTheIndents) {
  const auto lines = linesOf("\\pard\\li1000\\ri1000\\fi-500 " + kLong + "\\par");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NEAR(lines[0].left, 1500, 0.5);  // first line: left indent plus (negative) first indent
  for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_NEAR(lines[i].left, 2000, 0.5);
  for (const DrawnLine& line : lines) EXPECT_LE(line.right, 8000.5);
}

TEST(ParagraphLayoutTest, NegativeLeftIndentReachesIntoTheMargin) {
  EXPECT_NEAR(linesOf("\\pard\\li-500 x\\par")[0].left, 500, 0.5);
}

TEST(ParagraphLayoutTest, BreaksAWordWiderThanTheLineBetweenCharacters) {
  const auto lines = linesOf("\\pard " + std::string(400, 'W') + "\\par");
  ASSERT_GE(lines.size(), 3u);
  std::size_t letters = 0;
  for (const DrawnLine& line : lines) {
    EXPECT_LE(line.right, 9000.5);
    letters += line.text.size();
  }
  EXPECT_EQ(letters, 400u);
}

TEST(ParagraphLayoutTest, LineBreakWordStartsANewLine) {
  const auto lines = linesOf("\\pard one\\line two\\par");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "one");
  EXPECT_EQ(lines[1].text, "two");
}

TEST(ParagraphLayoutTest, SpaceBeforeAndAfterMoveTheFollowingLines) {
  const auto plain = linesOf("\\pard a\\par\\pard b\\par");
  const auto spaced = linesOf("\\pard\\sa300 a\\par\\pard\\sb200 b\\par");
  EXPECT_NEAR(spaced[1].y - spaced[0].y, plain[1].y - plain[0].y + 500, 0.5);
}

// Lines of one font follow each other at the font's line height (ascent, descent and line
// gap) without losing a fraction of a twip per line, and the gap sits above the text: the
// first baseline is ascent plus gap below the top margin. The sizes are those where
// rounding each part apart loses or gains a twip.
TEST(ParagraphLayoutTest, LinesFollowAtTheFontsLineHeightWithTheGapAbove) {
  for (const char* font : {"\\f0\\fs28", "\\f2\\fs20", "\\f0\\fs18", "\\f2\\fs28"}) {
    SCOPED_TRACE(font);
    std::string body = std::string("\\pard\\plain") + font + " ";
    for (int i = 0; i < 20; ++i) body += "line\\line ";
    Laid laid;
    test::layOut(document(body + "last\\par"), laid);
    const auto lines = drawnLines(laid, 0);
    ASSERT_EQ(lines.size(), 21u);
    const GlyphRunItem& run = laid.pages[0].content.glyphRuns.at(0);
    const FaceMetrics& m = laid.fonts.metrics(run.face);
    const double scale = run.size / m.unitsPerEm;
    const double pitch = (m.ascent + m.descent + m.lineGap) * scale;
    EXPECT_NEAR((lines.back().y - lines.front().y) / 20.0, pitch, 0.5);
    EXPECT_NEAR(lines.front().y, 1000 + (m.ascent + m.lineGap) * scale, 0.5);
  }
}

// Where the text after a tab lands: x of its first glyph, or of its decimal comma.
struct TabCase {
  const char* name;
  std::string body;
  float expected;
  bool measureRightEdge;
};

class TabTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabTest, PlacesTextAtTheStop) {
  const TabCase& c = GetParam();
  const auto lines = linesOf(c.body, "\\deflang1038\\deftab1000");
  ASSERT_EQ(lines.size(), 1u);
  const DrawnLine& line = lines[0];
  // The text under test is the only one on its line.
  EXPECT_NEAR(c.measureRightEdge ? line.right : line.left, c.expected, 1.0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Stops, TabTest,
    ::testing::Values(TabCase{"left", "\\pard\\tx3000 \\tab x\\par", 4000, false},
                      TabCase{"right", "\\pard\\tqr\\tx3000 \\tab 1234\\par", 4000, true},
                      TabCase{"default every deftab", "\\pard\\tab\\tab x\\par", 3000, false},
                      TabCase{"default after last stop", "\\pard\\tx500 \\tab\\tab x\\par", 2000, false},
                      TabCase{"hanging indent is a stop", "\\pard\\fi-300\\li800 \\tab x\\par", 1800, false}),
    [](const ::testing::TestParamInfo<TabCase>& param) {
      std::string name = param.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(ParagraphLayoutTest, CentreTabCentresTheTextOnTheStop) {
  const DrawnLine line = linesOf("\\pard\\tqc\\tx4000 \\tab centred\\par")[0];
  EXPECT_NEAR((line.left + line.right) / 2, 5000, 1.0);
}

TEST(ParagraphLayoutTest, DecimalTabAlignsTheDecimalSeparatorOfTheLanguage) {
  Laid laid;
  test::layOut(
      document("\\pard\\tqdec\\tx4000 \\tab 12,5\\par\\tab 12,75\\par\\tab 125\\par", "\\deflang1038"), laid);
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NEAR(lines[0].left, lines[1].left, 0.5);  // the commas stand one above the other
  EXPECT_LT(lines[0].right, lines[1].right);
  EXPECT_NEAR(lines[2].right, 5000, 0.5);  // no separator: ends at the stop
}

TEST(ParagraphLayoutTest, DotLeaderFillsTheGapUpToTheText) {
  const auto lines = linesOf("\\pard\\tqr\\tldot\\tx8000 Name\\tab 12\\par");
  ASSERT_EQ(lines.size(), 1u);
  const std::string& text = lines[0].text;
  EXPECT_EQ(text.substr(0, 4), "Name");
  EXPECT_EQ(text.substr(text.size() - 2), "12");
  const std::size_t dots = std::count(text.begin(), text.end(), '.');
  EXPECT_GT(dots, 100u);
  EXPECT_EQ(text.find_first_not_of('.', 4), text.size() - 2);  // dots join the words on both sides
}

TEST(ParagraphLayoutTest, UnderlineLeaderIsAnUnbrokenRowOfUnderscores) {
  const std::string text = linesOf("\\pard\\tlul\\tx8000 Sign:\\tab\\par")[0].text;
  EXPECT_EQ(text.rfind("Sign:", 0), 0u);
  EXPECT_EQ(text.find_first_not_of('_', 5), std::string::npos);
}

TEST(ParagraphLayoutTest, UnderlinedWordsGetARule) {
  Laid laid;
  test::layOut(document("\\pard plain \\ul under\\ulnone  plain\\par"), laid);
  ASSERT_EQ(laid.pages[0].content.rules.size(), 1u);
  const RuleItem& rule = laid.pages[0].content.rules[0];
  EXPECT_GT(rule.x2 - rule.x1, 300);
  EXPECT_LT(rule.x2 - rule.x1, 1000);
}

TEST(ParagraphLayoutTest, SymbolFontBulletsAreDrawnInAFontThatHasThem) {
  const auto lines = linesOf("\\pard\\fi-283\\li567\\tx567 {\\f1 l}\\tab item\\par");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text.rfind("●", 0), 0u);
}

TEST(ParagraphLayoutTest, CharsetSuffixFallsBackToTheBaseFamily) {
  FontBook fonts;
  EXPECT_EQ(fonts.resolve("Times New Roman CE", false, false),
            fonts.resolve("Times New Roman", false, false));
  EXPECT_EQ(baseFamilyName("Arial CYR"), "Arial");
  EXPECT_EQ(baseFamilyName("Arial"), "Arial");
}

}  // namespace
}  // namespace quillo::engine
