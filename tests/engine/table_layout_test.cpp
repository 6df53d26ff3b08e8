// Table geometry on the test page: the text column starts at x 1000.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;
using test::drawnLines;
using test::Laid;

const char* kBox =
    "\\clbrdrl\\brdrs\\brdrw10\\clbrdrt\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10";

std::vector<RuleItem> verticalRules(const Laid& laid) {
  std::vector<RuleItem> out;
  for (const RuleItem& r : laid.pages[0].content.rules)
    if (r.x1 == r.x2) out.push_back(r);
  std::sort(out.begin(), out.end(), [](const RuleItem& a, const RuleItem& b) { return a.x1 < b.x1; });
  return out;
}

TEST(TableLayoutTest, CellsStartAtTheGridAndIndentTheirTextByTheGap) {
  Laid laid;
  test::layOut(document(std::string("\\trowd\\trgaph60\\trleft500") + kBox + "\\cellx2000" + kBox +
                        "\\cellx4000 \\pard\\intbl A\\cell\\pard\\intbl B\\cell\\row"),
               laid);
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 1u);  // both cells on one baseline
  EXPECT_NEAR(lines[0].left, 1000 + 500 + 60, 0.5);
  const auto rules = verticalRules(laid);
  ASSERT_EQ(rules.size(), 4u);
  EXPECT_FLOAT_EQ(rules[0].x1, 1500);
  EXPECT_FLOAT_EQ(rules[1].x1, 3000);
  EXPECT_FLOAT_EQ(rules[3].x1, 5000);
  EXPECT_FLOAT_EQ(rules[0].width, 10);
}

TEST(TableLayoutTest, RowIsAsTallAsItsTallestCell) {
  Laid laid;
  test::layOut(document(std::string("\\trowd\\trgaph60") + kBox + "\\cellx1500" + kBox +
                        "\\cellx8000 \\pard\\intbl alpha beta gamma delta epsilon\\cell\\pard\\intbl "
                        "x\\cell\\row\\pard after\\par"),
               laid);
  const auto lines = drawnLines(laid, 0);
  // The narrow cell wraps into several lines; "after" comes below all of them.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.back().text, "after");
  const auto rules = verticalRules(laid);
  ASSERT_FALSE(rules.empty());
  EXPECT_LT(rules[0].y2, lines.back().y);
  EXPECT_GT(rules[0].y2, lines[lines.size() - 2].y);
}

// Baselines of three one-line rows, each cell framed by `borders`.
std::vector<float> rowBaselines(const std::string& borders) {
  std::string rtf;
  for (const char* text : {"a", "b", "c"})
    rtf += "\\trowd" + borders + "\\cellx3000 \\pard\\intbl " + text + "\\cell\\row";
  Laid laid;
  test::layOut(document(rtf), laid);
  std::vector<float> ys;
  for (const auto& line : drawnLines(laid, 0)) ys.push_back(line.y);
  return ys;
}

TEST(TableLayoutTest, ARuleBetweenRowsTakesItsWidthOnceWhicheverRowDrawsIt) {
  const auto plain = rowBaselines("");
  ASSERT_EQ(plain.size(), 3u);
  const float plainPitch = plain[1] - plain[0];
  const std::string top = "\\clbrdrt\\brdrs\\brdrw10";
  const std::string bottom = "\\clbrdrb\\brdrs\\brdrw10";
  const std::string thick = "\\clbrdrb\\brdrs\\brdrw30";
  struct Case {
    std::string borders;
    float extra;  // twips added to the pitch
  };
  for (const Case& c :
       {Case{"", 0}, Case{top, 10}, Case{bottom, 10}, Case{top + bottom, 10}, Case{top + thick, 30}}) {
    const auto ys = rowBaselines(c.borders);
    ASSERT_EQ(ys.size(), 3u) << c.borders;
    EXPECT_FLOAT_EQ(ys[1] - ys[0], plainPitch + c.extra) << c.borders;
    EXPECT_FLOAT_EQ(ys[2] - ys[1], plainPitch + c.extra) << c.borders;
  }
}

// A row that ends a page draws the rule under it there, so it stays on the page only when
// that rule fits too; rows of many sizes, so that one of them ends just above the bottom.
TEST(TableLayoutTest, ARowEndingAPageKeepsItsRuleBelowWithinTheBody) {
  constexpr float kBodyBottom = 9000;  // the test page: 10000 twips, bottom margin 1000
  for (int size = 16; size <= 40; ++size) {
    std::string rtf;
    for (int row = 0; row < 60; ++row)
      rtf += std::string("\\trowd") + kBox + "\\cellx3000 \\pard\\intbl\\fs" + std::to_string(size) +
             " x\\cell\\row";
    Laid laid;
    test::layOut(document(rtf), laid);
    ASSERT_GE(laid.pages.size(), 2u) << size;
    for (const DisplayPage& page : laid.pages)
      for (const RuleItem& r : page.content.rules)
        if (r.y1 == r.y2) {
          EXPECT_LE(r.y1 + r.width / 2, kBodyBottom + 0.5f) << "text size " << size;
        }
  }
}

// A height of at least \trrh counts the rules between the rows in: bordered rows of 600
// twips follow each other at 600, as unbordered ones do.
TEST(TableLayoutTest, RowsOfAtLeastAHeightKeepThatPitchWithTheirBorders) {
  for (const std::string& borders : {std::string(), std::string(kBox)}) {
    const auto ys = rowBaselines("\\trrh600" + borders);
    ASSERT_EQ(ys.size(), 3u) << borders;
    EXPECT_FLOAT_EQ(ys[1] - ys[0], 600) << borders;
    EXPECT_FLOAT_EQ(ys[2] - ys[1], 600) << borders;
  }
}

TEST(TableLayoutTest, CentredAndRightAlignedRows) {
  for (const auto& [align, expectedLeft] : {std::pair{"\\trqc", 4000.0f}, std::pair{"\\trqr", 7000.0f}}) {
    Laid laid;
    test::layOut(document(std::string("\\trowd") + align + kBox + "\\cellx2000 \\pard\\intbl x\\cell\\row"),
                 laid);
    const auto rules = verticalRules(laid);
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_FLOAT_EQ(rules[0].x1, expectedLeft) << align;
  }
}

TEST(TableLayoutTest, NestedTableSitsInsideItsCell) {
  Laid laid;
  test::layOut(
      document(std::string("\\trowd\\trgaph100") + kBox +
               "\\cellx5000\r\n\\pard\\intbl Outer\\par\r\n"
               "\\pard\\intbl\\itap2 Inner{\\nestcell{\\nonesttables \\par}}\r\n"
               "{{\\*\\nesttableprops\\trowd\\trgaph50\\trkeep" +
               kBox + "\\cellx2000\\nestrow}{\\nonesttables \\par}}\r\n\\pard\\intbl\\cell\r\n\\row"),
      laid);
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Outer");
  EXPECT_EQ(lines[1].text, "Inner");
  EXPECT_NEAR(lines[0].left, 1100, 0.5);
  EXPECT_NEAR(lines[1].left, 1100 + 50, 0.5);  // the inner grid starts at the outer cell's text
  const auto rules = verticalRules(laid);
  ASSERT_EQ(rules.size(), 4u);
  EXPECT_FLOAT_EQ(rules[1].x1, 1100);  // inner left border
  EXPECT_FLOAT_EQ(rules[2].x1, 3100);  // inner right border
}

// The paragraph mark that ends a cell holding a nested table is a paragraph of its own:
// it takes a line below the nested table, as in any cell, even when it holds no text
// (LibreOffice drops that line; RTF does not).
// The nested rules take their widths like a top-level table's, one per rule.
TEST(TableLayoutTest, NestedTableAndTheCellsClosingParagraphTakeTheirHeights) {
  Laid plain;
  test::layOut(document("\\pard a\\par\\pard b\\par"), plain);
  const auto two = drawnLines(plain, 0);
  ASSERT_EQ(two.size(), 2u);
  const float line = two[1].y - two[0].y;
  struct Case {
    int rows;       // of the nested table
    int innerRule;  // width of every nested rule
    int outerRule;  // width of the outer cell's rules
  };
  for (const Case& c : {Case{1, 0, 0}, Case{1, 10, 10}, Case{2, 10, 10}, Case{2, 30, 0}, Case{3, 10, 20}}) {
    const auto box = [](int w) {
      if (w == 0) return std::string();
      const std::string r = "\\brdrs\\brdrw" + std::to_string(w);
      return "\\clbrdrl" + r + "\\clbrdrt" + r + "\\clbrdrr" + r + "\\clbrdrb" + r;
    };
    std::string rtf = "\\trowd" + box(c.outerRule) + "\\cellx8000 \\pard\\intbl Outer\\par ";
    for (int i = 0; i < c.rows; ++i)
      rtf += "\\pard\\intbl\\itap2 n" + std::to_string(i) +
             "{\\nestcell{\\nonesttables \\par}}{{\\*\\nesttableprops\\trowd\\trgaph60" + box(c.innerRule) +
             "\\cellx3000\\nestrow}{\\nonesttables \\par}}";
    rtf += "\\pard\\intbl\\cell\\row\\pard After\\par";
    Laid laid;
    test::layOut(document(rtf), laid);
    const auto lines = drawnLines(laid, 0);
    const std::string what = std::to_string(c.rows) + " rows, rules " + std::to_string(c.innerRule) + "/" +
                             std::to_string(c.outerRule);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.rows) + 2) << what;
    const float outer = lines[0].y;
    for (int i = 0; i < c.rows; ++i)
      EXPECT_FLOAT_EQ(lines[i + 1].y - outer,
                      static_cast<float>(i + 1) * line + static_cast<float>((i + 1) * c.innerRule))
          << what << ", nested row " << i;
    // Outer line, nested rows and their rules, the closing paragraph's line, the outer bottom rule.
    EXPECT_FLOAT_EQ(lines.back().y - outer, static_cast<float>(2 + c.rows) * line +
                                                static_cast<float>((c.rows + 1) * c.innerRule + c.outerRule))
        << what;
  }
}

TEST(TableLayoutTest, NestsToAnyDepthWithinTheLimit) {
  std::string rtf = "\\trowd\\cellx8000 \\pard\\intbl L1\\par";
  for (int level = 2; level <= 6; ++level)
    rtf += "\\pard\\intbl\\itap" + std::to_string(level) + " L" + std::to_string(level) + "\\par";
  rtf += "\\pard\\intbl\\itap6 x{\\nestcell}{\\*\\nesttableprops\\trowd\\cellx4000\\nestrow}";
  for (int level = 5; level >= 2; --level)
    rtf += "\\pard\\intbl\\itap" + std::to_string(level) +
           " {\\nestcell}{\\*\\nesttableprops\\trowd\\cellx7000\\nestrow}";
  rtf += "\\pard\\intbl\\cell\\row";
  Laid laid;
  test::layOut(document(rtf), laid);
  const auto lines = drawnLines(laid, 0);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "L1");
}

}  // namespace
}  // namespace quillo::engine
