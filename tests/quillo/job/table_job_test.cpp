// Tables through the quillo program: each case is a job folder whose print.txt (code page
// 852) holds one table, and print.rtf must come out byte for byte.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "program_run.h"
#include "test_support.h"

namespace quillo {
namespace {

using test::ReadBytes;
using test::RunQuilloIn;
using test::TempDir;
using test::WriteBytes;

// Each piece followed by CR LF, the line end of job files and of the RTF alike.
std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out.append(line);
    out += "\r\n";
  }
  return out;
}

const std::string kPage =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
    "{\\f1\\fnil\\fcharset2 Wingdings;}}\r\n\\paperw11906\\paperh16838\\margl1134\\margr1134\r\n";

// What an empty header.txt or footer.txt, or the start of any converted text, gives.
const std::string kReset = "\\plain\\f0\\fs18";

constexpr const char* kRight = R"(\clbrdrr\brdrs\brdrw10)";
constexpr const char* kTop = R"(\clbrdrt\brdrs\brdrw10)";
constexpr const char* kLeft = R"(\clbrdrl\brdrs\brdrw10)";
constexpr const char* kBottom = R"(\clbrdrb\brdrs\brdrw10)";
const std::string kAllFour = std::string(kRight) + kTop + kLeft + kBottom;

constexpr const char* kTwoCellRow = "[TR][TD30]A[/TD][TD40]B[/TD][/TR]";
const std::string kTwoCellRtf = Lines({R"(\trowd\trgaph60)", R"(\cellx1701\cellx3969)",
                                       R"(\pard\intbl A\cell)", R"(\pard\intbl B\cell)", R"(\row)"});

struct JobFiles {
  std::string page;
  std::string header;
  std::string footer;
  std::string body;
};

// Writes the four files of a normal job, runs the program there and returns print.rtf.
std::string PrintRtfOf(const JobFiles& files, const std::string& arguments = "") {
  TempDir job;
  const bool international = arguments.find("international") != std::string::npos;
  WriteBytes(job / (international ? "page.tmp" : "page.txt"), files.page);
  WriteBytes(job / (international ? "header.tmp" : "header.txt"), files.header);
  WriteBytes(job / (international ? "footer.tmp" : "footer.txt"), files.footer);
  WriteBytes(job / "print.txt", files.body);
  const test::ProgramRun run = RunQuilloIn(job.Path(), arguments);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.errors, "");
  return ReadBytes(job / "print.rtf");
}

struct TableJobCase {
  const char* name;
  std::string body;     // print.txt, code page 852
  std::string bodyRtf;  // what follows "\plain\f0\fs18" in the body part of print.rtf
};

void PrintTo(const TableJobCase& c, std::ostream* os) { *os << c.name; }

class TableJobTest : public ::testing::TestWithParam<TableJobCase> {};

TEST_P(TableJobTest, PrintRtfHoldsTheTableByteForByte) {
  const std::string expected =
      kPage + "{\\header" + kReset + "}{\\footer" + kReset + "}" + kReset + GetParam().bodyRtf + " }";
  EXPECT_EQ(PrintRtfOf({kPage, "", "", GetParam().body}), expected);
}

// The worked examples of tables: plain cells, alignment with indent and margin, nesting.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, TableJobTest,
    ::testing::Values(
        TableJobCase{"OneRowTwoCells", Lines({"[TABLE]", kTwoCellRow, "[/TABLE]"}), kTwoCellRtf},
        // The table takes the indent and alignment in force; the cells start without the indent.
        // Afterwards the indent is back and the alignment still centred.
        TableJobCase{"AlignmentIndentMarginBorders",
                     Lines({"[AC][LI10]Title", "[TABLE 2 A]", "[TR][TD30]A[/TD][/TR]", "[/TABLE]", "After"}),
                     Lines({R"(\pard\li567\qc Title\par)", R"(\trowd\trgaph60\trqc\trleft567)",
                            kAllFour + R"(\cellx2268)", R"(\pard\intbl\qc\sa113\sb113 A\cell)", R"(\row)",
                            R"(\pard\li567\qc After\par)"})},
        TableJobCase{
            "NestedTable",
            Lines({"[TABLE]", "[TR][TD50]Outer", "[TABLE]", "[TR][TD20]X[/TD][/TR]", "[/TABLE]", "[/TD][/TR]",
                   "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx2835)", R"(\pard\intbl Outer\par)", "", "",
                   R"(\pard\intbl\itap2 X{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})",
                   R"(\pard\intbl\cell)", R"(\row)"})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Which rows write a definition, what the table header's argument does, and what is dropped.
INSTANTIATE_TEST_SUITE_P(
    Tables, TableJobTest,
    ::testing::Values(
        TableJobCase{"SecondRowSameLayoutWritesNoDefinition",
                     Lines({"[TABLE]", kTwoCellRow, "[TR][TD30]C[/TD][TD40]D[/TD][/TR]", "[/TABLE]"}),
                     kTwoCellRtf + Lines({R"(\pard\intbl C\cell)", R"(\pard\intbl D\cell)", R"(\row)"})},
        TableJobCase{"SecondRowInheritsTheWidths",
                     Lines({"[TABLE]", kTwoCellRow, "[TR][TD]C[/TD][TD]D[/TD][/TR]", "[/TABLE]"}),
                     kTwoCellRtf + Lines({R"(\pard\intbl C\cell)", R"(\pard\intbl D\cell)", R"(\row)"})},
        TableJobCase{
            "SecondRowWithOtherBorderWritesItsDefinition",
            Lines({"[TABLE]", kTwoCellRow, "[TR][TD30R]C[/TD][TD40]D[/TD][/TR]", "[/TABLE]"}),
            kTwoCellRtf + Lines({R"(\trowd\trgaph60)", std::string(kRight) + R"(\cellx1701\cellx3969)",
                                 R"(\pard\intbl C\cell)", R"(\pard\intbl D\cell)", R"(\row)"})},
        TableJobCase{"KeepBlockMarksEveryDefinition",
                     Lines({"[KEEP]", "[TABLE]", "[TR][TD30]A[/TD][/TR]", "[TR][TD40]B[/TD][/TR]", "[/TABLE]",
                            "[/KEEP]"}),
                     Lines({R"(\trowd\trgaph60\trkeep)", R"(\cellx1701)", R"(\pard\intbl\keep\keepn A\cell)",
                            R"(\row)", R"(\trowd\trgaph60\trkeep)", R"(\cellx2268)",
                            R"(\pard\intbl\keep\keepn B\cell)", R"(\row)"})},
        TableJobCase{"CellMarginFromAllDigits", Lines({"[TABLE 1 2 R]", "[TR][TD30]A[/TD][/TR]", "[/TABLE]"}),
                     Lines({R"(\trowd\trgaph60)", std::string(kRight) + R"(\cellx1701)",
                            R"(\pard\intbl\sa680\sb680 A\cell)", R"(\row)"})},
        // A table without rows writes nothing, so the next paragraph needs no new definition.
        TableJobCase{"NoRowsWritesNothing", Lines({"Before", "[TABLE]", "just text", "[/TABLE]", "After"}),
                     Lines({R"(\pard Before\par)", R"(After\par)"})},
        TableJobCase{"TextBetweenRowsIgnored",
                     Lines({"[TABLE]before", kTwoCellRow, "between", "[TR][TD30]C[/TD][TD40]D[/TD][/TR]after",
                            "[/TABLE]"}),
                     kTwoCellRtf + Lines({R"(\pard\intbl C\cell)", R"(\pard\intbl D\cell)", R"(\row)"})},
        TableJobCase{"RowWithoutEndDropsTheRest",
                     Lines({"[TABLE]", kTwoCellRow, "[TR][TD30]C[/TD]", "[TR][TD30]E[/TD]", "[/TABLE]"}),
                     kTwoCellRtf}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// How a row reads its cells: widths, border letters, the grid's left edge.
INSTANTIATE_TEST_SUITE_P(
    Rows, TableJobTest,
    ::testing::Values(
        TableJobCase{"GridStartsAtTheIndent", Lines({"[LI10]", "[TABLE]", kTwoCellRow, "[/TABLE]"}),
                     Lines({R"(\trowd\trgaph60\trleft567)", R"(\cellx2268\cellx4536)",
                            R"(\pard\intbl A\cell)", R"(\pard\intbl B\cell)", R"(\row)"})},
        TableJobCase{
            "BlanksAroundTheWidth",
            Lines({"[TABLE A]", "[TR][TD30]a[/TD][TD 30]b[/TD][TD30 ]c[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)",
                   kAllFour + R"(\cellx1701)" + kAllFour + R"(\cellx3402)" + kAllFour + R"(\cellx5103)",
                   R"(\pard\intbl a\cell)", R"(\pard\intbl b\cell)", R"(\pard\intbl c\cell)", R"(\row)"})},
        TableJobCase{"LettersAmongTheDigits",
                     Lines({"[TABLE A]", "[TR][TD 30 rb]a[/TD][TD3R0]b[/TD][/TR]", "[/TABLE]"}),
                     Lines({R"(\trowd\trgaph60)",
                            std::string(kRight) + kBottom + R"(\cellx1701)" + kRight + R"(\cellx3402)",
                            R"(\pard\intbl a\cell)", R"(\pard\intbl b\cell)", R"(\row)"})},
        // "." and "X" are no blanks: the table's letters do not apply, and neither gives a border.
        TableJobCase{"OtherCharactersMeanNoBorders",
                     Lines({"[TABLE A]", "[TR][TD30.5]a[/TD][TD30 X]b[/TD][/TR]", "[/TABLE]"}),
                     Lines({R"(\trowd\trgaph60)", R"(\cellx17291\cellx18992)", R"(\pard\intbl a\cell)",
                            R"(\pard\intbl b\cell)", R"(\row)"})},
        TableJobCase{
            "WidthZeroRepeatsTheBoundary",
            Lines({"[TABLE B]", "[TR][TD30]a[/TD][TD]b[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", std::string(kBottom) + R"(\cellx1701)" + kBottom + R"(\cellx1701)",
                   R"(\pard\intbl a\cell)", R"(\pard\intbl b\cell)", R"(\row)"})},
        TableJobCase{"TextBetweenCellsIgnored",
                     Lines({"[TABLE]", "[TR][TD30]A[/TD] ignored [TD40]B[/TD][/TR]", "[/TABLE]"}),
                     kTwoCellRtf},
        TableJobCase{
            "NestedRowOfTwoCells",
            Lines({"[TABLE]", "[TR][TD50]Outer", "[TABLE]", "[TR][TD10]X[/TD][TD10]Y[/TD][/TR]", "[/TABLE]",
                   "[/TD][/TR]", "[/TABLE]"}),
            Lines(
                {R"(\trowd\trgaph60)", R"(\cellx2835)", R"(\pard\intbl Outer\par)", "", "",
                 R"(\pard\intbl\itap2 X{\nestcell{\nonesttables \par}})",
                 R"(\pard\intbl\itap2 Y{\nestcell{\nonesttables \par}})",
                 R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx567\cellx1134\nestrow}{\nonesttables \par}})",
                 R"(\pard\intbl\cell)", R"(\row)"})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// What a cell makes of its content and its border letters.
INSTANTIATE_TEST_SUITE_P(
    Cells, TableJobTest,
    ::testing::Values(
        TableJobCase{"EmptyCell", Lines({"[TABLE]", "[TR][TD10][/TD][/TR]", "[/TABLE]"}),
                     Lines({R"(\trowd\trgaph60)", R"(\cellx567)", R"(\pard\intbl\cell)", R"(\row)"})},
        TableJobCase{
            "OneParagraphWithMargin", Lines({"[TABLE 2]", "[TR][TD30]A[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl\sa113\sb113 A\cell)", R"(\row)"})},
        TableJobCase{
            "TableWordInCellTextIsText", Lines({"[TABLE]", "[TR][TD30]A TABLE here[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl A TABLE here\cell)", R"(\row)"})},
        TableJobCase{
            "EmptyCellWithMargin", Lines({"[TABLE 2]", "[TR][TD10][/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx567)", R"(\pard\intbl\sa113\sb113\cell)", R"(\row)"})},
        TableJobCase{
            "TwoParagraphsSameFormat", Lines({"[TABLE]", "[TR][TD30]A", "B[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl A\par)", R"(B\cell)", R"(\row)"})},
        TableJobCase{"MarginsSplitTheFormats", Lines({"[TABLE 2]", "[TR][TD30]A", "B[/TD][/TR]", "[/TABLE]"}),
                     Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl\sb113 A\par)",
                            R"(\pard\intbl\sa113 B\cell)", R"(\row)"})},
        TableJobCase{
            "TrailingLineBreakInCell", Lines({"[TABLE]", "[TR][TD30]A", "[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl A\par)", R"(\cell)", R"(\row)"})},
        TableJobCase{
            "FormattingOnlyLineInCell", Lines({"[TABLE]", "[TR][TD30][B]", "A[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\b \pard\intbl A\par)", R"(\cell)", R"(\row)"})},
        TableJobCase{
            "FormattingOnlyLineInNestedCell",
            Lines({"[TABLE]", "[TR][TD50]Outer", "[TABLE]", "[TR][TD20][B]", "A[/TD][/TR]", "[/TABLE]",
                   "[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx2835)", R"(\pard\intbl Outer\par)", "", "",
                   R"(\b \pard\intbl\itap2 A\par)", R"({\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})",
                   R"(\pard\intbl\cell)", R"(\row)"})},
        TableJobCase{
            "BorderLetters",
            Lines({"[TABLE]",
                   "[TR][TD10RB]a[/TD][TD10br]b[/TD][TD10A]c[/TD][TD10AN]d[/TD][TD10RN]e[/TD][TD10X]f[/"
                   "TD][TD10]g[/TD][/TR]",
                   "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)",
                   std::string(kRight) + kBottom + R"(\cellx567)" + kRight + kBottom + R"(\cellx1134)" +
                       kAllFour + R"(\cellx1701\cellx2268\cellx2835\cellx3402\cellx3969)",
                   R"(\pard\intbl a\cell)", R"(\pard\intbl b\cell)", R"(\pard\intbl c\cell)",
                   R"(\pard\intbl d\cell)", R"(\pard\intbl e\cell)", R"(\pard\intbl f\cell)",
                   R"(\pard\intbl g\cell)", R"(\row)"})},
        // Without a line end after it, a nested table is not recognised: the cell holds one
        // ordinary paragraph made of the commands' remains.
        TableJobCase{
            "NestedTableOnOneLineIsText",
            Lines({"[TABLE]", "[TR][TD50][TABLE][TR][TD20]X[/TD][/TR][/TABLE][/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx2835)", R"(\pard\intbl\tx0  X\cell)", R"(\row)"})},
        // Hungarian letters of code page 852 arrive in the cells as Windows-1250.
        TableJobCase{"CodePageLettersInCells",
                     Lines({"[TABLE]",
                            "[TR][TD30]Gy\x8Br[/TD][TD40]Kov\xA0"
                            "cs \x90va[/TD][/TR]",
                            "[/TABLE]"}),
                     Lines({R"(\trowd\trgaph60)", R"(\cellx1701\cellx3969)", "\\pard\\intbl Gy\xF5r\\cell",
                            "\\pard\\intbl Kov\xE1"
                            "cs \xC9va\\cell",
                            R"(\row)"})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The same table in header, footer and body: only the body's rows keep their cell gap.
TEST(TableJob, HeaderAndFooterTablesHaveNoCellGap) {
  const std::string table = Lines({"[TABLE]", "[TR][TD30]x[/TD][/TR]", "[/TABLE]"});
  const std::string rows = Lines({R"(\cellx1701)", R"(\pard\intbl x\cell)", R"(\row)"});
  const std::string expected = kPage + "{\\header" + kReset + "\\trowd\\trgaph0\r\n" + rows + "}{\\footer" +
                               kReset + "\\trowd\\trgaph0\r\n" + rows + "}" + kReset +
                               "\\trowd\\trgaph60\r\n" + rows + " }";
  EXPECT_EQ(PrintRtfOf({kPage, table, table, table}), expected);
}

TEST(TableJob, InternationalHeaderAndFooterTablesHaveNoCellGap) {
  const std::string rows = Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl x\cell)", R"(\row)"});
  const std::string gapless =
      Lines({R"(\trowd\trgaph0)", R"(\cellx1701)", R"(\pard\intbl x\cell)", R"(\row)"});
  const std::string body = Lines({"[TABLE]", "[TR][TD30]x[/TD][/TR]", "[/TABLE]"});
  EXPECT_EQ(PrintRtfOf({kPage, rows, rows, body}, "international"),
            kPage + "{\\header" + gapless + "}{\\footer" + gapless + "}" + kReset + rows + " }");
}

}  // namespace
}  // namespace quillo
