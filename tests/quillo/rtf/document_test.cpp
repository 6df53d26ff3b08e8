#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/rtf_document.h"
#include "rtf_test_support.h"

namespace quillo {
namespace {

using test::Lines;
using test::RunningStateTest;

constexpr const char* kStart = R"(\plain\f0\fs18)";
constexpr const char* kFontTable =
    R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1\fnil Wingdings;}{\f2\fmodern Courier New;}})";

struct DocumentCase {
  const char* name;
  std::string markup;
  std::string rtf;  // after the opening "\plain\f0\fs18"
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.name; }

class DocumentConversionTest : public RunningStateTest, public ::testing::WithParamInterface<DocumentCase> {};

TEST_P(DocumentConversionTest, ComposesParagraphsAndTables) {
  RTFDocument document;
  document.CreateFontTable(kFontTable);
  document.DocumentText(GetParam().markup);
  EXPECT_EQ(document.DocumentRTFText(), kStart + GetParam().rtf);
}

const std::string kOneCellTable = Lines({"[TABLE]", "[TR][TD30]A[/TD][/TR]", "[/TABLE]"});
const std::string kOneCellRTF =
    Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl A\cell)", R"(\row)"});

INSTANTIATE_TEST_SUITE_P(
    Cases, DocumentConversionTest,
    ::testing::Values(
        DocumentCase{"Empty", "", ""}, DocumentCase{"OneLine", "Hello", Lines({R"(\pard Hello\par)"})},
        DocumentCase{"SameFormatWithoutPard", "A\r\nB", Lines({R"(\pard A\par)", R"(B\par)"})},
        DocumentCase{"FinalLineBreakAddsNothing", "A\r\nB\r\n", Lines({R"(\pard A\par)", R"(B\par)"})},
        DocumentCase{"EmptyLineIsBlankParagraph", "A\r\n\r\nB",
                     Lines({R"(\pard A\par)", R"(\par)", R"(B\par)"})},
        DocumentCase{"FormattingOnlyLine", "A\r\n[B]\r\nB", Lines({R"(\pard A\par)", R"(\b B\par)"})},
        DocumentCase{"AlignmentStaysInForce", "[AC]Title\r\nText",
                     Lines({R"(\pard\qc Title\par)", R"(Text\par)"})},
        DocumentCase{"FormatChangeWritesPard", "A\r\n[LI10]B\r\nC",
                     Lines({R"(\pard A\par)", R"(\pard\li567 B\par)", R"(C\par)"})},
        DocumentCase{"FormattingOnlyLineKeepsRunOpen", "[TAB50]a\r\n[B]\r\n[TAB50]b",
                     Lines({R"(\pard\tx2835 \tab a\par)", R"(\b \tab b\par)"})},
        DocumentCase{"TextBeforeTableIsParagraph", "Total:" + kOneCellTable + "After",
                     Lines({R"(\pard Total:\par)"}) + kOneCellRTF + Lines({R"(\pard After\par)"})},
        // The commands before "[TABLE" are kept when they write something ("\b ") ...
        DocumentCase{"CommandsBeforeTableWriteTheirRTF", "A\r\n[B]" + kOneCellTable + "C",
                     Lines({R"(\pard A\par)"}) + R"(\b )" + kOneCellRTF + Lines({R"(\pard C\par)"})},
        // ... and otherwise only change the state the table starts from.
        DocumentCase{"IndentBeforeTableOnSameLine", "A\r\n[LI5]" + kOneCellTable + "C",
                     Lines({R"(\pard A\par)", R"(\trowd\trgaph60\trleft283)", R"(\cellx1984)",
                            R"(\pard\intbl A\cell)", R"(\row)", R"(\pard\li283 C\par)"})},
        DocumentCase{"TextAfterClosingOnSameLine", "[TABLE]\r\n[TR][TD30]A[/TD][/TR]\r\n[/TABLE]x\r\nB",
                     kOneCellRTF + Lines({R"(\pard x\par)", R"(B\par)"})},
        DocumentCase{"PardAfterTableEvenWhenSameFormat", "A\r\n" + kOneCellTable + "B",
                     Lines({R"(\pard A\par)"}) + kOneCellRTF + Lines({R"(\pard B\par)"})},
        DocumentCase{"LowerCaseTableIsText", "[table] x", Lines({R"(\pard  x\par)"})},
        // Only eight characters of the closing are skipped: its "]" starts the next line.
        DocumentCase{"ClosingWithBlank", "[TABLE]\r\n[TR][TD30]A[/TD][/TR]\r\n[/TABLE ]\r\nB",
                     kOneCellRTF + Lines({R"(\pard ]\par)", R"(B\par)"})},
        DocumentCase{"LeftIndentReachesTable", "[LI10]x\r\n" + kOneCellTable + "y",
                     Lines({R"(\pard\li567 x\par)", R"(\trowd\trgaph60\trleft567)", R"(\cellx2268)",
                            R"(\pard\intbl A\cell)", R"(\row)", R"(\pard\li567 y\par)"})},
        DocumentCase{"ListPausedForTable", "[LC*]x\r\n" + kOneCellTable + "y",
                     Lines({R"(\pard\fi-283\li283\tx283 \plain\f1\fs18 *\plain\f0\fs18\tab x\par)"}) +
                         kOneCellRTF +
                         Lines({R"(\pard\fi-283\li283\tx283 \plain\f1\fs18 *\plain\f0\fs18\tab y\par)"})},
        DocumentCase{"BoldRestoredAfterTable",
                     "[B]a\r\n[TABLE]\r\n[TR][TD30][/B]A[/TD][/TR]\r\n[/TABLE]\r\nb[/B]",
                     Lines({R"(\pard \b a\par)", R"(\trowd\trgaph60)", R"(\cellx1701)",
                            R"(\pard\intbl \b0 A\cell)", R"(\row)", R"(\pard b\b0 \par)"})},
        DocumentCase{"AlignmentChangedInTableStays", "[TABLE]\r\n[TR][TD30][AR]A[/TD][/TR]\r\n[/TABLE]\r\nb",
                     Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl\qr A\cell)", R"(\row)",
                            R"(\pard\qr b\par)"})},
        DocumentCase{"UnclosedTableReadAsLines", "[TABLE]\r\n[TR][TD30]A[/TD][/TR]\r\nB",
                     Lines({R"(\pard \par)", R"(A\par)", R"(B\par)"})},
        DocumentCase{"HeaderWithoutBracket", "[TABLE\r\nx", Lines({R"(\pard \par)", R"(x\par)"})},
        // Without a line break after it, "[TABLE]" is paragraph text: a tab command at 0 mm.
        DocumentCase{"LastLineWithTableIsParagraph", "x[TABLE]", Lines({R"(\pard\tx0 x \par)"})},
        DocumentCase{
            "TableBordersForCellsWithoutLetters",
            Lines({"[TABLE 1 rb]", "[TR][TD10]a[/TD][TD 20 ]b[/TD][TD30t]c[/TD][/TR]",
                   "[TR][TD]d[/TD][TD]e[/TD][TD]f[/TD][/TR]", "[/TABLE]"}),
            Lines(
                {R"(\trowd\trgaph60)",
                 R"(\clbrdrr\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\cellx567)"
                 R"(\clbrdrr\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\cellx1701\clbrdrt\brdrs\brdrw10\cellx3402)",
                 R"(\pard\intbl\sa57\sb57 a\cell)", R"(\pard\intbl\sa57\sb57 b\cell)",
                 R"(\pard\intbl\sa57\sb57 c\cell)", R"(\row)", R"(\trowd\trgaph60)",
                 R"(\clbrdrr\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\cellx567)"
                 R"(\clbrdrr\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\cellx1701)"
                 R"(\clbrdrr\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\cellx3402)",
                 R"(\pard\intbl\sa57\sb57 d\cell)", R"(\pard\intbl\sa57\sb57 e\cell)",
                 R"(\pard\intbl\sa57\sb57 f\cell)", R"(\row)"})},
        DocumentCase{"NoBorderWinsInTableLetters",
                     Lines({"[TABLE AN]", "[TR][TD10]a[/TD][TD10L]b[/TD][/TR]", "[/TABLE]"}),
                     Lines({R"(\trowd\trgaph60)", R"(\cellx567\clbrdrl\brdrs\brdrw10\cellx1134)",
                            R"(\pard\intbl a\cell)", R"(\pard\intbl b\cell)", R"(\row)"})},
        DocumentCase{"NestedTableBordersItsOwn",
                     Lines({"[TABLE T]", "[TR][TD10]", "[TABLE 2 L]", "[TR][TD5]b[/TD][TD5R]c[/TD][/TR]",
                            "[/TABLE]", "[/TD][/TR]", "[/TABLE]"}),
                     Lines({R"(\trowd\trgaph60)", R"(\clbrdrt\brdrs\brdrw10\cellx567)", R"(\pard\intbl\par)",
                            "", "", R"(\pard\intbl\itap2\sa113\sb113 b{\nestcell{\nonesttables \par}})",
                            R"(\pard\intbl\itap2\sa113\sb113 c{\nestcell{\nonesttables \par}})",
                            R"({{\*\nesttableprops\trowd\trgaph60\trkeep\clbrdrl\brdrs\brdrw10\cellx283)"
                            R"(\clbrdrr\brdrs\brdrw10\cellx566\nestrow}{\nonesttables \par}})",
                            R"(\pard\intbl\cell)", R"(\row)"})},
        DocumentCase{
            "ListInCellPausedForNestedTable",
            Lines({"[TABLE]", "[TR][TD10][LCo]a", "[TABLE]", "[TR][TD5]b[/TD][/TR]", "[/TABLE]",
                   "c[/TD][TD10]d[/TD][/TR]", "[/TABLE]", "e"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx567\cellx1134)",
                   R"(\pard\intbl\fi-283\li283\tx283 \plain\f1\fs18 o\plain\f0\fs18\tab a\par)", "", "",
                   R"(\pard\intbl\itap2 b{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx283\nestrow}{\nonesttables \par}})",
                   R"(\plain\f1\fs18 o\plain\f0\fs18\tab c\par)", R"(\pard\intbl\cell)",
                   R"(\pard\intbl\fi-283\li283\tx283 \plain\f1\fs18 o\plain\f0\fs18\tab d\cell)", R"(\row)",
                   R"(\pard e\par)"})},
        DocumentCase{"FontSelectedByName", "[FTcourier new]x", Lines({R"(\pard \plain\f2\fs18 x\par)"})},
        DocumentCase{
            "NestedTableDoesNotEndOuterBlock",
            Lines({"[TABLE]", "[TR][TD50]Outer", "[TABLE]", "[TR][TD20]X[/TD][/TR]", "[/TABLE]", "[/TD][/TR]",
                   "[/TABLE]"}) +
                "After",
            Lines({R"(\trowd\trgaph60)", R"(\cellx2835)", R"(\pard\intbl Outer\par)", "", "",
                   R"(\pard\intbl\itap2 X{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})",
                   R"(\pard\intbl\cell)", R"(\row)", R"(\pard After\par)"})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunningStateTest, OpeningFollowsTheRunningFontAndSize) {
  RTFDocument document;
  document.CreateFontTable(kFontTable);
  CurFontIndex = 2;
  CurFontSize = 11;
  document.DocumentText("");
  EXPECT_EQ(document.DocumentRTFText(), R"(\plain\f2\fs22)");
}

TEST_F(RunningStateTest, EachTextStartsOverAfterReset) {
  RTFDocument document;
  document.CreateFontTable("");
  document.DocumentText("[LI10]header");
  ResetFormatting();
  document.DocumentText("body");
  EXPECT_EQ(document.DocumentRTFText(), std::string(kStart) + Lines({R"(\pard body\par)"}));
}

TEST_F(RunningStateTest, StateLeftByOneTextReachesTheNextWithoutReset) {
  RTFDocument document;
  document.CreateFontTable("");
  document.DocumentText("[B][FS12]x");
  document.DocumentText("y");
  EXPECT_EQ(document.DocumentRTFText(), std::string(R"(\plain\f0\fs24)") + Lines({R"(\pard y\par)"}));
}

TEST_F(RunningStateTest, PreviousResultCanBeConvertedAgain) {
  RTFDocument document;
  document.CreateFontTable("");
  document.DocumentText("a[B]");
  ResetFormatting();
  document.DocumentText(document.DocumentRTFText());
  EXPECT_EQ(document.DocumentRTFText(),
            std::string(kStart) + Lines({R"(\pard \plain\f0\fs18\pard a\b \par\par)"}));
}

}  // namespace
}  // namespace quillo
