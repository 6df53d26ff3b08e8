// Hostile and broken markup: every input converts to an end, without reading past the
// text, and where the rules give an exact result it is checked.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/rtf_document.h"
#include "quillo/rtf/rtf_paragraph.h"
#include "quillo/rtf/rtf_table.h"
#include "rtf_test_support.h"

namespace quillo {
namespace {

using test::Lines;
using test::RunningStateTest;

std::string ConvertBody(std::string_view body) {
  ResetFormatting();
  RTFDocument document;
  document.CreateFontTable("");
  document.DocumentText(body);
  return document.DocumentRTFText();
}

std::string Repeat(std::string_view piece, size_t times) {
  std::string out;
  out.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) out += piece;
  return out;
}

const std::string kThirtyDigits(30, '9');

struct ExactCase {
  const char* name;
  std::string body;
  std::string rtf;  // after "\plain\f0\fs18"
};

void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

class BrokenMarkupTest : public RunningStateTest, public ::testing::WithParamInterface<ExactCase> {};

TEST_P(BrokenMarkupTest, ConvertsAsTheRulesGive) {
  EXPECT_EQ(ConvertBody(GetParam().body), R"(\plain\f0\fs18)" + GetParam().rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMarkupTest,
    ::testing::Values(
        ExactCase{"NulBytesPassThrough", std::string("a\0b[B]\0", 7),
                  "\\pard a" + std::string("\0", 1) + "b\\b " + std::string("\0", 1) + "\\par\r\n"},
        ExactCase{"HugeLeftIndentHeld", "[LI" + kThirtyDigits + "]x", Lines({R"(\pard\li1857657 x\par)"})},
        ExactCase{"HugeNegativeIndentHeld", "[LI-" + kThirtyDigits + "]x",
                  Lines({R"(\pard\li-1857713 x\par)"})},
        ExactCase{"HugeFontSizeHeld", "[FS" + kThirtyDigits + "]x",
                  Lines({R"(\pard \plain\f0\fs65534 x\par)"})},
        ExactCase{"HugeTabHeld", "[TAB" + kThirtyDigits + "]x", Lines({R"(\pard\tx1857657 \tab x\par)"})},
        ExactCase{"UnclosedIndentRunsToEnd", "[LI12 x", Lines({R"(\pard\li680 \par)"})},
        ExactCase{"UnclosedTabRunsToEnd", "a[TABR50", Lines({R"(\pard\tqr\tx2835 a\tab \par)"})},
        ExactCase{"UnclosedLeadingChar", "[LC*",
                  Lines({R"(\pard\fi-283\li283\tx283 \plain\f1\fs18 *\plain\f0\fs18\tab \par)"})},
        ExactCase{"CutOffAfterTab", "x[TAB", Lines({R"(\pard\tx0 x \par)"})},
        ExactCase{"OpenBracketsOnly", "[[[", Lines({R"(\pard \par)"})},
        ExactCase{"TableOpenedAtTheVeryEnd", "a\r\n[TABLE", Lines({R"(\pard a\par)", R"(\pard\tx0  \par)"})},
        ExactCase{"RowWithoutEnd", Lines({"[TABLE]", "[TR][TD30]A[/TD]", "[/TABLE]"}), ""},
        ExactCase{"CellWithoutEnd", Lines({"[TABLE]", "[TR][TD30]A[/TR]", "[/TABLE]"}),
                  Lines({R"(\trowd\trgaph60)", "", R"(\row)"})},
        ExactCase{"TwentyDigitWidth",
                  Lines({"[TABLE]", "[TR][TD99999999999999999999]A[/TD][/TR]", "[/TABLE]"}),
                  Lines({R"(\trowd\trgaph60)", R"(\cellx32767)", R"(\pard\intbl A\cell)", R"(\row)"})},
        ExactCase{"TableWordRightAfterHeader", Lines({"[TABLE]TABLE[TR][TD30]A[/TD][/TR]", "[/TABLE]"}),
                  Lines({R"(\trowd\trgaph60)", R"(\cellx1701)", R"(\pard\intbl A\cell)", R"(\row)"})},
        ExactCase{"NestedOpeningRightAfterHeader", Lines({"[TABLE][TABLE]", "[/TABLE]", "[/TABLE]", "x"}),
                  Lines({R"(\pard x\par)"})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// "[TAB" commands whose arguments run on to a "]" further on, or to the end of the line:
// each takes every digit up to there, also those of the commands after it.
INSTANTIATE_TEST_SUITE_P(
    TabArguments, BrokenMarkupTest,
    ::testing::Values(
        ExactCase{"BracketOnALaterLineNotReached", "[TAB5\r\nx]y",
                  Lines({R"(\pard\tx283 \tab \par)", R"(\pard x]y\par)"})},
        ExactCase{"BracketOnALaterLineOfACell",
                  Lines({"[TABLE]", "[TR][TD10][TABR5", "x]y[/TD][/TR]", "[/TABLE]"}),
                  Lines({R"(\trowd\trgaph60)", R"(\cellx567)", R"(\pard\intbl\tqr\tx283 \tab \par)",
                         R"(\pard\intbl x]y\cell)", R"(\row)"})},
        ExactCase{"ClosedAndUnclosedMixed", "a[TAB10]b[TABR2[TAB30]c[TAB4",
                  Lines({R"(\pard\tx567\tqr\tx13039\tx1701\tx227 a\tab b\tab c\par)"})},
        ExactCase{"BracketOfTheLastCommand", "[TAB1[TAB2[TABR3]x",
                  Lines({R"(\pard\tx6973\tx1304\tqr\tx170 \tab x\par)"})},
        ExactCase{"SixSharingOneBracket", "[TAB1[TAB1[TAB1[TAB1[TAB1[TAB1]x",
                  Lines({R"(\pard\tx1857657\tx629915\tx62986\tx6293\tx624\tx57 \tab x\par)"})},
        ExactCase{"SharedDigitsHeldAt16Bits", "[TAB3[TAB2768]a[TAB3[TAB2767]b",
                  Lines({R"(\pard\tx1857657\tx156926\tx156869 \tab a\tab\tab b\par)"})},
        ExactCase{"SharedLeadingZeros", "[TAB0[TAB0[TAB7]x[TAB0[TAB]y",
                  Lines({R"(\pard\tx397\tx0 \tab x y\par)"})},
        ExactCase{"LeaderIsTheNextCommand", "[TABR[TAB8]x", Lines({R"(\pard\tqr\tx454 \tab x\par)"})},
        ExactCase{"AtTheVeryEnd", "x[TAB1[TAB", Lines({R"(\pard\tx57\tx0 x\tab \par)"})},
        ExactCase{"AloneAtTheEnd", "[TAB", Lines({R"(\pard\tx0  \par)"})},
        ExactCase{"LetterAtTheEnd", "x[TABR", Lines({R"(\pard\tqr\tx0 x \par)"})},
        ExactCase{"TableWordOnALineOfItsOwn", "[TABLE5[TAB6]x", Lines({R"(\pard\tx3175\tx340 \tab x\par)"})},
        ExactCase{
            "NestedTableLines",
            Lines({"[TABLE]", "[TR][TD50]Outer[TAB5", "[TABLE 1]", "[TR][TD20][TAB1[TAB2]X[TAB", "[/TD][/TR]",
                   "[/TABLE]", "[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx2835)", R"(\pard\intbl\tx283 Outer\tab \par)", "", "",
                   R"(\pard\intbl\itap2\sb57\tx680\tx113\tx0 \tab X\par)",
                   R"({\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\cellx1134\nestrow}{\nonesttables \par}})",
                   R"(\pard\intbl\cell)", R"(\row)"})},
        ExactCase{
            "NestedHeaderClosedOnALaterLine",
            Lines({"[TABLE]", "[TR][TD50]", "[TABLE 2 [TAB7", "R][TR][TD20]X[/TD][/TR]", "[/TABLE]",
                   "[/TD][/TR]", "[/TABLE]"}),
            Lines({R"(\trowd\trgaph60)", R"(\cellx2835)", R"(\pard\intbl\par)", "", "",
                   R"(\pard\intbl\itap2\sa1531\sb1531 X{\nestcell{\nonesttables \par}})",
                   R"({{\*\nesttableprops\trowd\trgaph60\trkeep\clbrdrr\brdrs\brdrw10\clbrdrt\brdrs\brdrw10)"
                   R"(\clbrdrl\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\cellx1134\nestrow}{\nonesttables \par}})",
                   R"(\pard\intbl\cell)", R"(\row)"})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A megabyte of "[TAB" on one line: every command's argument runs to the same end.
TEST_F(RunningStateTest, LineOfTabsSharingOneEnd) {
  const std::string tabs = Repeat("[TAB", 250'000);
  EXPECT_EQ(ConvertBody(tabs), R"(\plain\f0\fs18)" + Lines({R"(\pard\tx0  \par)"}));
  EXPECT_EQ(ConvertBody(tabs + "7]x"), R"(\plain\f0\fs18)" + Lines({R"(\pard\tx397 \tab x\par)"}));
  EXPECT_EQ(ConvertBody(tabs + "\r\n7]x"),
            R"(\plain\f0\fs18)" + Lines({R"(\pard\tx0  \par)", R"(\pard 7]x\par)"}));
  EXPECT_EQ(ConvertBody(Repeat("[TABR", 200'000) + "12]x"),
            R"(\plain\f0\fs18)" + Lines({R"(\pard\tqr\tx680 \tab x\par)"}));
}

// A long "[TABLE" argument gives the borders of every cell that has none of its own.
TEST_F(RunningStateTest, LongTableArgumentOverManyRows) {
  constexpr size_t kRows = 20'000;
  const std::string body = "[TABLE" + std::string(300'000, ' ') + "rb]\r\n" +
                           Repeat("[TR][TD10]x[/TD][TD]y[/TD][/TR]\r\n", kRows) + "[/TABLE]";
  const std::string rightBottom = R"(\clbrdrr\brdrs\brdrw10\clbrdrb\brdrs\brdrw10\cellx567)";
  EXPECT_EQ(ConvertBody(body),
            R"(\plain\f0\fs18)" + Lines({R"(\trowd\trgaph60)", rightBottom + rightBottom}) +
                Repeat(Lines({R"(\pard\intbl x\cell)", R"(\pard\intbl y\cell)", R"(\row)"}), kRows));
}

// A long leading character is set aside for every table and is back after each.
TEST_F(RunningStateTest, LongLeadingCharacterAcrossManyTables) {
  const std::string bullet(300'000, 'o');
  const std::string body = "[LC" + bullet + "]a\r\n" + Repeat("[TABLE]\r\n[/TABLE]\r\n", 20'000) + "b";
  const std::string prefix = R"(\plain\f1\fs18 )" + bullet + R"(\plain\f0\fs18\tab )";
  EXPECT_EQ(ConvertBody(body),
            R"(\plain\f0\fs18)" +
                Lines({R"(\pard\fi-283\li283\tx283 )" + prefix + R"(a\par)", prefix + R"(b\par)"}));
}

TEST_F(RunningStateTest, BodyOfOneHugeLineWithManyTabs) {
  std::string line;
  for (int i = 0; line.size() < 10'000'000; ++i) line += "[TAB" + std::to_string(i % 40000) + "]x";
  const std::string rtf = ConvertBody(line);
  EXPECT_EQ(rtf.substr(0, 25), R"(\plain\f0\fs18\pard\tx0\t)");
  EXPECT_EQ(rtf.substr(rtf.size() - 6), "\\par\r\n");
}

TEST_F(RunningStateTest, TenMegabyteLinesOfTextAndUnclosedBrackets) {
  const std::string body = Repeat("Eredm\xE9ny [B", 1'000'000) + "\r\n" + Repeat("[", 10'000'000) + "\r\n" +
                           Repeat("a]", 5'000'000);
  const std::string rtf = ConvertBody(body);
  // The unclosed "[B" of the first line swallows the rest of that line.
  EXPECT_TRUE(rtf.starts_with("\\plain\\f0\\fs18\\pard Eredm\xE9ny \\par\r\n\\par\r\n"));
  EXPECT_TRUE(rtf.ends_with("a]a]a]\\par\r\n"));
}

TEST_F(RunningStateTest, TablesNestedTenThousandLevelsDeep) {
  constexpr size_t kLevels = 10'000;
  const std::string body = Repeat("[TABLE]\r\n[TR][TD10]\r\n", kLevels) + "core\r\n" +
                           Repeat("[/TD][/TR]\r\n[/TABLE]\r\n", kLevels) + "after";
  const std::string rtf = ConvertBody(body);
  const std::string deepest = "\\itap" + std::to_string(kMaxTableNestLevel);
  EXPECT_NE(rtf.find(deepest), std::string::npos);
  EXPECT_EQ(rtf.find("\\itap" + std::to_string(kMaxTableNestLevel + 1)), std::string::npos);
  EXPECT_NE(rtf.find("core"), std::string::npos);
  EXPECT_TRUE(rtf.ends_with("\\row\r\n\\pard after\\par\r\n"));
}

TEST_F(RunningStateTest, TablesOpenedTenThousandTimesNeverClosed) {
  const std::string body = Repeat("[TABLE]\r\n[TR][TD10]x\r\n", 10'000) + "end";
  const std::string rtf = ConvertBody(body);
  // Each would-be table is read on as ordinary lines: its header line leaves an empty one.
  EXPECT_TRUE(rtf.starts_with("\\plain\\f0\\fs18\\pard \\par\r\nx\\par\r\n\\par\r\nx\\par\r\n"));
  EXPECT_TRUE(rtf.ends_with("x\\par\r\nend\\par\r\n"));
}

TEST_F(RunningStateTest, ManyRowsWithoutEndAndCellsWithoutEnd) {
  const std::string body = "[TABLE]\r\n" + Repeat("[TR][TD10]a[TD20]b\r\n", 50'000) + "[/TABLE]\r\nz";
  EXPECT_EQ(ConvertBody(body), R"(\plain\f0\fs18)" + Lines({R"(\pard z\par)"}));
}

// A nested table that never closes does not move its row's or cell's end, and finding
// that out stays inside the row.
TEST_F(RunningStateTest, RowsWithUnclosedNestedTables) {
  constexpr size_t kRows = 20'000;
  RTFTable table;
  table.NestLevel(1);
  table.TableCode(Repeat("[TR][TD10]\r\n[TABLE]\r\n[TR][TD5]n[/TD][/TR]\r\n[/TD][/TR]\r\n", kRows));
  const std::string firstRow = Lines({R"(\trowd\trgaph60)", R"(\cellx567)", R"(\pard\intbl\par)", R"(\par)",
                                      R"(n\par)", R"(\pard\intbl\cell)", R"(\row)"});
  const std::string& rtf = table.TableRTFText();
  EXPECT_TRUE(rtf.starts_with(firstRow));
  EXPECT_EQ(table.RowCount(), static_cast<int32_t>(kRows));
}

}  // namespace
}  // namespace quillo
