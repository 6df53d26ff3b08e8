#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/rtf_table_row.h"
#include "rtf_test_support.h"

namespace quillo {
namespace {

using test::Lines;
using test::RunningStateTest;

struct CellExpectation {
  int16_t width;
  int16_t border;
  std::string text;
};

struct RowCase {
  const char* name;
  std::string defaultBorder;
  std::string rowText;
  std::vector<CellExpectation> cells;
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

class RowCellsTest : public RunningStateTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowCellsTest, ReadsWidthsBordersAndTexts) {
  RTFTableRow row;
  row.DefaultBorder(GetParam().defaultBorder);
  row.RowText(GetParam().rowText);
  ASSERT_EQ(row.CellCount(), static_cast<int16_t>(GetParam().cells.size()));
  for (int16_t i = 1; i <= row.CellCount(); ++i) {
    const CellExpectation& expected = GetParam().cells[static_cast<size_t>(i - 1)];
    EXPECT_EQ(row.Cells(i)->CellWidth(), expected.width) << i;
    EXPECT_EQ(row.Cells(i)->BorderValue(), expected.border) << i;
    EXPECT_EQ(row.Cells(i)->CellText(), expected.text) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowCellsTest,
    ::testing::Values(
        RowCase{"PlainWidth", "A", "[TD30]x[/TD]", {{30, 15, "x"}}},
        RowCase{"BlankBeforeWidth", "A", "[TD 30]x[/TD]", {{30, 15, "x"}}},
        RowCase{"BlankAfterWidth", "A", "[TD30 ]x[/TD]", {{30, 15, "x"}}},
        RowCase{"WidthAndLetters", "A", "[TD 30 rb]x[/TD]", {{30, 9, "x"}}},
        RowCase{"DigitsAroundLetter", "A", "[TD3R0]x[/TD]", {{30, 1, "x"}}},
        RowCase{"DotIsNoBlank", "A", "[TD30.5]x[/TD]", {{305, 0, "x"}}},
        RowCase{"UnknownLetter", "A", "[TD30 X]x[/TD]", {{30, 0, "x"}}},
        RowCase{"NoArgument", " 2 A", "[TD]x[/TD]", {{0, 15, "x"}}},
        RowCase{
            "TextBetweenCellsIgnored", "", "[TD30]A[/TD] ignored [TD40]B[/TD]", {{30, 0, "A"}, {40, 0, "B"}}},
        RowCase{"UnclosedArgumentEndsReading", "", "[TD30]A[/TD][TD40", {{30, 0, "A"}}},
        RowCase{"MissingEndTakesNextCell", "", "[TD30]A[TD40]B[/TD]", {{30, 0, "A[TD40]B"}}},
        RowCase{"NoEndDropsTheRest", "", "[TD30]A[/TD][TD40]B", {{30, 0, "A"}}},
        RowCase{"NoCells", "", "just text", {}},
        RowCase{"HugeWidthHeld", "", "[TD99999999999999999999]x[/TD]", {{32767, 0, "x"}}},
        RowCase{"NestedTableKeepsCellOpen",
                "",
                "[TD50]\r\n[TABLE]\r\n[TR][TD20]X[/TD][/TR]\r\n[/TABLE]\r\n[/TD][TD10]z[/TD]",
                {{50, 0, "\r\n[TABLE]\r\n[TR][TD20]X[/TD][/TR]\r\n[/TABLE]\r\n"}, {10, 0, "z"}}},
        // Every nested table closed inside the cell is skipped, not only the first.
        RowCase{
            "TwoNestedTablesKeepCellOpen",
            "",
            "[TD50]\r\n[TABLE]\r\n[TR][TD20]X[/TD][/TR]\r\n[/TABLE]\r\n[TABLE]\r\n[TR][TD20]Y[/TD][/TR]\r\n"
            "[/TABLE]\r\n[/TD]",
            {{50, 0,
              "\r\n[TABLE]\r\n[TR][TD20]X[/TD][/TR]\r\n[/TABLE]\r\n[TABLE]\r\n[TR][TD20]Y[/TD][/TR]\r\n[/"
              "TABLE]\r\n"}}},
        RowCase{"UnclosedNestedTableDoesNotMoveEnd",
                "",
                "[TD50]\r\n[TABLE]\r\n[TR][TD20]X[/TD]y[/TD]",
                {{50, 0, "\r\n[TABLE]\r\n[TR][TD20]X"}}},
        // A closing with no opening before it does not hide the nested table after it.
        RowCase{"StrayClosingIgnored",
                "",
                "[TD50][/TABLE]\r\n[TABLE]\r\n[TR][TD20]X[/TD][/TR]\r\n[/TABLE]\r\n[/TD]",
                {{50, 0, "[/TABLE]\r\n[TABLE]\r\n[TR][TD20]X[/TD][/TR]\r\n[/TABLE]\r\n"}}},
        RowCase{"TableWordInTextIsText", "", "[TD50]A TABLE here[/TD]", {{50, 0, "A TABLE here"}}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunningStateTest, RowDefinitionAddsRoundedTwipsFromTheLeftEdge) {
  const struct {
    int32_t li;
    std::string text;
    std::string definition;
  } cases[] = {{0, "[TD30]A[/TD][TD40]B[/TD]", R"(\cellx1701\cellx3969)"},
               {10, "[TD30]A[/TD][TD40]B[/TD]", R"(\cellx2268\cellx4536)"},
               {0, "[TD30]A[/TD][TD]B[/TD]", R"(\cellx1701\cellx1701)"},
               {0, "[TD30R]A[/TD][TD20AN]B[/TD]", R"(\clbrdrr\brdrs\brdrw10\cellx1701\cellx2835)"},
               {0, "no cells", ""}};
  for (const auto& c : cases) {
    RTFTableRow row;
    row.LI = c.li;
    row.RowText(c.text);
    EXPECT_EQ(row.RowDefinition(), c.definition) << c.text;
  }
}

TEST_F(RunningStateTest, NestedRowWritesNestedCellEnds) {
  RTFTableRow row;
  row.NestLevel(2);
  row.RowText("[TD10]X[/TD][TD10]Y[/TD]");
  EXPECT_EQ(row.RowRTFText(), Lines({R"(\pard\intbl\itap2 X{\nestcell{\nonesttables \par}})",
                                     R"(\pard\intbl\itap2 Y{\nestcell{\nonesttables \par}})"}));
}

TEST_F(RunningStateTest, RowMarginReachesEveryCell) {
  RTFTableRow row;
  row.Indent(2);
  row.RowText("[TD10]X[/TD][TD10][/TD]");
  EXPECT_EQ(row.RowRTFText(),
            Lines({R"(\pard\intbl\sa113\sb113 X\cell)", R"(\pard\intbl\sa113\sb113\cell)"}));
}

TEST_F(RunningStateTest, RowKeepIsTheKeepStateWhenTheTextArrives) {
  RTFTableRow row;
  CurKeep = true;
  row.RowText("[TD10][/KEEP]X[/TD]");
  EXPECT_TRUE(row.RowKeep());
  EXPECT_FALSE(CurKeep);
}

TEST_F(RunningStateTest, CellsOutsideTheRowAreNone) {
  RTFTableRow row;
  row.RowText("[TD10]X[/TD]");
  EXPECT_EQ(row.Cells(0), nullptr);
  EXPECT_NE(row.Cells(1), nullptr);
  EXPECT_EQ(row.Cells(2), nullptr);
}

TEST_F(RunningStateTest, NestLevelIsSetOnce) {
  RTFTableRow row;
  EXPECT_EQ(row.NestLevel(), 1);
  row.NestLevel(3);
  row.NestLevel(1);
  EXPECT_EQ(row.NestLevel(), 3);
}

}  // namespace
}  // namespace quillo
