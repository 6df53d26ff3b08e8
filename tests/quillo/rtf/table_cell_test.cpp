#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "quillo/rtf/rtf_table_cell.h"
#include "rtf_test_support.h"

namespace quillo {
namespace {

using test::Lines;
using test::RunningStateTest;

struct CellCase {
  const char* name;
  std::string text;
  int16_t margin;
  int16_t nestLevel;
  std::string rtf;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class CellContentTest : public RunningStateTest, public ::testing::WithParamInterface<CellCase> {};

// In the row's order: text first (composed with margin 0), then margin and refresh.
TEST_P(CellContentTest, ComposesParagraphsWithMargins) {
  RTFTableCell cell;
  cell.NestLevel(GetParam().nestLevel);
  cell.CellText(GetParam().text);
  cell.Indent(GetParam().margin);
  cell.RefreshCell();
  EXPECT_EQ(cell.CellRTFText(), GetParam().rtf);
  cell.RefreshCell();
  EXPECT_EQ(cell.CellRTFText(), GetParam().rtf) << "a second refresh changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CellContentTest,
    ::testing::Values(
        CellCase{"Empty", "", 0, 1, R"(\pard\intbl)"},
        CellCase{"EmptyWithMargin", "", 2, 1, R"(\pard\intbl\sa113\sb113)"},
        CellCase{"OneParagraph", "A", 0, 1, R"(\pard\intbl A)"},
        CellCase{"OneParagraphWithMargin", "A", 2, 1, R"(\pard\intbl\sa113\sb113 A)"},
        CellCase{"TwoParagraphsSameFormat", "A\r\nB", 0, 1,
                 R"(\pard\intbl A\par)"
                 "\r\n"
                 "B"},
        CellCase{"MarginsSplitTheFormats", "A\r\nB", 2, 1,
                 R"(\pard\intbl\sb113 A\par)"
                 "\r\n"
                 R"(\pard\intbl\sa113 B)"},
        CellCase{"TrailingLineBreak", "A\r\n", 0, 1,
                 R"(\pard\intbl A\par)"
                 "\r\n"},
        CellCase{"FormattingOnlyLineFirst", "[B]\r\nA", 0, 1,
                 R"(\b \pard\intbl A\par)"
                 "\r\n"},
        CellCase{"LevelWordInNestedCells", "[B]\r\nA", 0, 2,
                 R"(\b \pard\intbl\itap2 A\par)"
                 "\r\n"},
        CellCase{"LevelTwoTwoParagraphs", "A\r\nB", 2, 2,
                 R"(\pard\intbl\itap2\sb113 A\par)"
                 "\r\n"
                 R"(\pard\intbl\itap2\sa113 B)"},
        // Written on one line, a nested table is no table: the line is an ordinary paragraph.
        CellCase{"OneLineNestedTableIsText", "[TABLE][TR][TD20]X[/TD][/TR][/TABLE]", 0, 1,
                 R"(\pard\intbl\tx0  X)"},
        // An unclosed nested table writes nothing but still counts as one.
        CellCase{"UnclosedNestedTable", "A\r\n[TABLE]\r\nB", 0, 1,
                 Lines({R"(\pard\intbl A\par)", R"(\par)", R"(B\par)"}) + R"(\pard\intbl)"},
        CellCase{
            "NestedTableAfterParagraph", "Outer\r\n[TABLE]\r\n[TR][TD20]X[/TD][/TR]\r\n[/TABLE]\r\n", 0, 1,
            Lines({R"(\pard\intbl Outer\par)", "", "",
                   R"(\pard\intbl\itap2 X{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})"}) +
                R"(\pard\intbl)"},
        CellCase{
            "TwoNestedTablesInOneCell",
            Lines({"[TABLE]", "[TR][TD20]X[/TD][/TR]", "[/TABLE]", "[TABLE]", "[TR][TD30]Y[/TD][/TR]",
                   "[/TABLE]"}),
            0, 1,
            Lines({"", "", R"(\pard\intbl\itap2 X{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})", "",
                   "", R"(\pard\intbl\itap2 Y{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1701\nestrow}{\nonesttables \par}})"}) +
                R"(\pard\intbl)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct BorderCase {
  const char* letters;
  int16_t value;
  std::string words;
};

void PrintTo(const BorderCase& c, std::ostream* os) { *os << '"' << c.letters << '"'; }

class CellBorderTest : public ::testing::TestWithParam<BorderCase> {};

TEST_P(CellBorderTest, NormalisesBitsAndWritesWordsInFixedOrder) {
  RTFTableCell cell;
  cell.Border(GetParam().letters);
  cell.RefreshCell();
  EXPECT_EQ(cell.BorderValue(), GetParam().value);
  EXPECT_EQ(cell.CellDefinition(), GetParam().words);
}

constexpr const char* kRight = R"(\clbrdrr\brdrs\brdrw10)";
constexpr const char* kTop = R"(\clbrdrt\brdrs\brdrw10)";
constexpr const char* kLeft = R"(\clbrdrl\brdrs\brdrw10)";
constexpr const char* kBottom = R"(\clbrdrb\brdrs\brdrw10)";

INSTANTIATE_TEST_SUITE_P(Letters, CellBorderTest,
                         ::testing::Values(BorderCase{"RB", 9, std::string(kRight) + kBottom},
                                           BorderCase{"br", 9, std::string(kRight) + kBottom},
                                           BorderCase{"BLTR", 15,
                                                      std::string(kRight) + kTop + kLeft + kBottom},
                                           BorderCase{"A", 15, std::string(kRight) + kTop + kLeft + kBottom},
                                           BorderCase{"AN", 16, ""}, BorderCase{"RN", 16, ""},
                                           BorderCase{"X", 0, ""}, BorderCase{"", 0, ""}));

TEST(CellWidthTest, ConvertsToTwipsHeldTo16Bits) {
  const struct {
    int16_t mm;
    int16_t twips;
  } cases[] = {{10, 567}, {0, 0}, {577, 32712}, {578, 32767}, {32767, 32767}};
  for (const auto& c : cases) {
    RTFTableCell cell;
    cell.CellWidth(c.mm);
    EXPECT_EQ(cell.CellWidth(), c.mm);
    EXPECT_EQ(cell.CellWidthInTwips(), c.twips) << c.mm;
  }
}

TEST(CellNestLevelTest, SetOnceAndReadsOneWhenUnset) {
  RTFTableCell cell;
  EXPECT_EQ(cell.NestLevel(), 1);
  cell.NestLevel(2);
  cell.NestLevel(5);
  EXPECT_EQ(cell.NestLevel(), 2);
}

}  // namespace
}  // namespace quillo
