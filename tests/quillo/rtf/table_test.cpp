#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/rtf_document.h"
#include "quillo/rtf/rtf_table.h"
#include "rtf_test_support.h"

namespace quillo {
namespace {

using test::Lines;
using test::RunningStateTest;

// As the document makes a level-1 table for the body between "[TABLE...]" and "[/TABLE]".
std::string ConvertTable(const std::string& header, const std::string& code) {
  RTFTable table;
  table.NestLevel(1);
  table.LI = CurLeftIndent;
  table.DefaultBorderType(header);
  table.TableCode(code);
  return table.TableRTFText();
}

constexpr const char* kFirstRow = "[TR][TD30]A[/TD][TD40]B[/TD][/TR]";

struct TableCase {
  const char* name;
  std::string header;
  std::string code;
  std::string rtf;
};

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class TableConversionTest : public RunningStateTest, public ::testing::WithParamInterface<TableCase> {};

TEST_P(TableConversionTest, WritesRowDefinitionsWhereTheLayoutChanges) {
  EXPECT_EQ(ConvertTable(GetParam().header, GetParam().code), GetParam().rtf);
}

const std::string kTwoCellRTF = Lines({R"(\trowd\trgaph60)", R"(\cellx1701\cellx3969)",
                                       R"(\pard\intbl A\cell)", R"(\pard\intbl B\cell)", R"(\row)"});

INSTANTIATE_TEST_SUITE_P(
    Cases, TableConversionTest,
    ::testing::Values(
        TableCase{"OneRowTwoCells", "", Lines({"", kFirstRow}), kTwoCellRTF},
        TableCase{"SameLayoutNoDefinition", "", Lines({"", kFirstRow, "[TR][TD30]C[/TD][TD40]D[/TD][/TR]"}),
                  kTwoCellRTF + Lines({R"(\pard\intbl C\cell)", R"(\pard\intbl D\cell)", R"(\row)"})},
        TableCase{"InheritedWidthsSameLayout", "", Lines({"", kFirstRow, "[TR][TD]C[/TD][TD]D[/TD][/TR]"}),
                  kTwoCellRTF + Lines({R"(\pard\intbl C\cell)", R"(\pard\intbl D\cell)", R"(\row)"})},
        TableCase{"BorderChangeWritesDefinition", "",
                  Lines({"", kFirstRow, "[TR][TD30R]C[/TD][TD40]D[/TD][/TR]"}),
                  kTwoCellRTF + Lines({R"(\trowd\trgaph60)", R"(\clbrdrr\brdrs\brdrw10\cellx1701\cellx3969)",
                                       R"(\pard\intbl C\cell)", R"(\pard\intbl D\cell)", R"(\row)"})},
        // A width given once carries down the column through every row that leaves it 0.
        TableCase{"WidthCarriesDownTheColumn", "",
                  Lines({"[TR][TD30]A[/TD][/TR]", "[TR][TD]B[/TD][/TR]", "[TR][TD]C[/TD][TD20]x[/TD][/TR]",
                         "[TR][TD][/TD][TD][/TD][/TR]"}),
                  Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl A\cell)", R"(\row)",
                         R"(\pard\intbl B\cell)", R"(\row)", R"(\trowd\trgaph60)", R"(\cellx1701\cellx2835)",
                         R"(\pard\intbl C\cell)", R"(\pard\intbl x\cell)", R"(\row)", R"(\pard\intbl\cell)",
                         R"(\pard\intbl\cell)", R"(\row)"})},
        TableCase{"CellMarginFromAllDigits", " 1 2 R", Lines({"", "[TR][TD30]A[/TD][/TR]"}),
                  Lines({R"(\trowd\trgaph60)", R"(\clbrdrr\brdrs\brdrw10\cellx1701)",
                         R"(\pard\intbl\sa680\sb680 A\cell)", R"(\row)"})},
        TableCase{"NoRows", "", "just text [TD30]x[/TD]", ""},
        TableCase{"TextBetweenRowsIgnored", "",
                  Lines({"before", kFirstRow, "between", "[TR][TD30]C[/TD][TD40]D[/TD][/TR]after"}),
                  kTwoCellRTF + Lines({R"(\pard\intbl C\cell)", R"(\pard\intbl D\cell)", R"(\row)"})},
        TableCase{"RowWithoutEndDropsTheRest", "", Lines({kFirstRow, "[TR][TD30]C[/TD]", "[TR][TD30]E[/TD]"}),
                  kTwoCellRTF},
        TableCase{"KeepInsideCellsForWholeTable", "",
                  Lines({"[TR][TD30][KEEP]A[/TD][/TR]", "[TR][TD40]B[/TD][/TR]"}),
                  Lines({R"(\trowd\trgaph60\trkeep)", R"(\cellx1701)", R"(\pard\intbl\keep\keepn A\cell)",
                         R"(\row)", R"(\trowd\trgaph60\trkeep)", R"(\cellx2268)",
                         R"(\pard\intbl\keep\keepn B\cell)", R"(\row)"})},
        TableCase{"KeepEndedInsideCells", "", Lines({"[TR][TD30]A[/KEEP][/TD][/TR]"}),
                  Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl A\cell)", R"(\row)"})},
        // Each row with a nested table is read whole, however many nested tables it holds.
        TableCase{
            "TwoNestedTablesInOneRow", "",
            Lines({"[TR][TD50]", "[TABLE]", "[TR][TD20]X[/TD][/TR]", "[/TABLE]", "[/TD][TD50]", "[TABLE]",
                   "[TR][TD20]Y[/TD][/TR]", "[/TABLE]", "[/TD][/TR]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx2835\cellx5670)", R"(\pard\intbl\par)", "", "",
                   R"(\pard\intbl\itap2 X{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})",
                   R"(\pard\intbl\cell)", R"(\pard\intbl\par)", "", "",
                   R"(\pard\intbl\itap2 Y{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})",
                   R"(\pard\intbl\cell)", R"(\row)"})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunningStateTest, KeepStateAtTheStartMarksEveryDefinition) {
  CurKeep = true;
  EXPECT_EQ(ConvertTable("", Lines({kFirstRow})),
            Lines({R"(\trowd\trgaph60\trkeep)", R"(\cellx1701\cellx3969)", R"(\pard\intbl\keep\keepn A\cell)",
                   R"(\pard\intbl\keep\keepn B\cell)", R"(\row)"}));
}

TEST_F(RunningStateTest, AlignmentIndentMarginAndBordersThroughTheDocument) {
  RTFDocument document;
  document.CreateFontTable("");
  document.DocumentText(Lines({"[AC][LI10]Title", "[TABLE 2 A]", "[TR][TD30]A[/TD][/TR]", "[/TABLE]"}));
  EXPECT_EQ(
      document.DocumentRTFText(),
      R"(\plain\f0\fs18)" +
          Lines(
              {R"(\pard\li567\qc Title\par)", R"(\trowd\trgaph60\trqc\trleft567)",
               R"(\clbrdrr\brdrs\brdrw10\clbrdrt\brdrs\brdrw10\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\cellx2268)",
               R"(\pard\intbl\qc\sa113\sb113 A\cell)", R"(\row)"}));
  EXPECT_EQ(CurLeftIndent, 10);
  EXPECT_EQ(CurAlign, 1);
}

TEST_F(RunningStateTest, TableTakesItsIndentFromTheRunningState) {
  RTFTable table;
  table.TableIndent(30);
  CurLeftIndent = 4;
  table.TableCode(kFirstRow);
  EXPECT_EQ(table.TabelIndent(), 4);
  EXPECT_EQ(CurLeftIndent, 0);
  EXPECT_EQ(table.TableRTFText().substr(0, 25), R"(\trowd\trgaph60\trleft227)");
}

TEST_F(RunningStateTest, AlignmentWords) {
  const struct {
    int16_t align;
    const char* word;
  } cases[] = {{0, ""}, {1, R"(\trqc)"}, {2, R"(\trqr)"}, {3, R"(\trql)"}, {4, ""}};
  for (const auto& c : cases) {
    CurAlign = c.align;
    EXPECT_EQ(ConvertTable("", "[TR][/TR]"),
              Lines({std::string(R"(\trowd\trgaph60)") + c.word, "", R"(\row)"}))
        << c.align;
  }
}

TEST(TableSettingsTest, CellMarginDigitsAnywhere) {
  const struct {
    const char* header;
    int16_t margin;
  } cases[] = {{"", 0},        {" 2 A", 2},    {" RTLB", 0},
               {" 1 B 5", 15}, {" 1 2 R", 12}, {"99999999999999999999", 32767}};
  for (const auto& c : cases) {
    RTFTable table;
    table.DefaultBorderType(c.header);
    EXPECT_EQ(table.CellMargin(), c.margin) << c.header;
    EXPECT_EQ(table.DefaultBorderType(), c.header);
  }
}

TEST(TableSettingsTest, NestLevelIsSetOnce) {
  RTFTable table;
  EXPECT_EQ(table.NestLevel(), 1);
  table.NestLevel(2);
  table.NestLevel(5);
  EXPECT_EQ(table.NestLevel(), 2);
  EXPECT_EQ(table.TableRTFText(), "");
}

TEST_F(RunningStateTest, NestedTableWritesNestedRowProperties) {
  RTFTable table;
  table.NestLevel(2);
  table.TableCode(Lines({"[TR][TD20]X[/TD][/TR]", "[TR][TD30]Y[/TD][/TR]"}));
  EXPECT_EQ(table.TableRTFText(),
            Lines({"", "", R"(\pard\intbl\itap2 X{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})", "",
                   "", R"(\pard\intbl\itap2 Y{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1701\nestrow}{\nonesttables \par}})"}));
}

TEST_F(RunningStateTest, NestedTableInKeepBlockMarksChangedRowsOnly) {
  CurKeep = true;
  RTFTable table;
  table.NestLevel(2);
  table.TableCode(Lines({"[TR][TD20][/TD][/TR]", "[TR][TD30][/TD][/TR]"}));
  EXPECT_EQ(table.TableRTFText(),
            Lines({"", "", R"(\pard\intbl\itap2\keep\keepn{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})",
                   R"(\trkeep)", "", R"(\pard\intbl\itap2\keep\keepn{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1701\nestrow}{\nonesttables \par}})"}));
}

}  // namespace
}  // namespace quillo
