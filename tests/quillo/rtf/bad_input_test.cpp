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
