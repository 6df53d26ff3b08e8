#include <gtest/gtest.h>

#include <ostream>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/rtf_formatting.h"
#include "quillo/rtf/rtf_paragraph.h"
#include "quillo/rtf/units.h"
#include "rtf_test_support.h"

namespace quillo {
namespace {

using test::RunningStateTest;

struct TwipsCase {
  int32_t mm;
  int32_t twips;
};

void PrintTo(const TwipsCase& c, std::ostream* os) { *os << c.mm << " mm"; }

class TwipsTest : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsTest, ConvertsWithTheSinglePrecisionFactor) {
  EXPECT_EQ(TwipsFromMM(GetParam().mm), GetParam().twips);
  RTFTabulator tab;
  tab.TabPosition(GetParam().mm);
  EXPECT_EQ(tab.TabTwipsPosition(), GetParam().twips);
}

INSTANTIATE_TEST_SUITE_P(ReferenceValues, TwipsTest,
                         ::testing::Values(TwipsCase{0, 0}, TwipsCase{1, 57}, TwipsCase{3, 170},
                                           TwipsCase{5, 283}, TwipsCase{10, 567}, TwipsCase{-10, -567},
                                           TwipsCase{60, 3402}, TwipsCase{32767, 1857657}));

TEST(FormattingTest, NewObjectsHoldZeroAndEmpty) {
  const RTFFormatting f;
  EXPECT_EQ(f.SpaceAfter(), 0);
  EXPECT_EQ(f.SpaceBefor(), 0);
  EXPECT_FALSE(f.Keep());
  EXPECT_FALSE(f.KeepWithNext());
  EXPECT_EQ(f.align(), 0);
  EXPECT_EQ(f.LeadingChar(), "");
  EXPECT_EQ(f.LeftIndent(), 0);
  EXPECT_EQ(f.RightIndent(), 0);
  EXPECT_EQ(f.FirstIndent(), 0);
}

TEST_F(RunningStateTest, ResetFormattingRestoresEveryStartValue) {
  CurFontIndex = 3;
  CurFontSize = 12;
  CurRightIndent = CurLeftIndent = CurFirstIndent = 7;
  CurLeadingChar = "l";
  CurBold = CurItalic = CurUnderline = CurKeep = true;
  CurAlign = 2;
  ResetFormatting();
  EXPECT_EQ(CurFontIndex, 0);
  EXPECT_EQ(CurFontSize, 9);
  EXPECT_EQ(CurRightIndent, 0);
  EXPECT_EQ(CurLeftIndent, 0);
  EXPECT_EQ(CurFirstIndent, 0);
  EXPECT_EQ(CurLeadingChar, "");
  EXPECT_FALSE(CurBold || CurItalic || CurUnderline || CurKeep);
  EXPECT_EQ(CurAlign, 0);
}

TEST_F(RunningStateTest, PlainParagraphAfterResetHasNoFormatting) {
  RTFParagraph p;
  p.ParagraphText("Text");
  const RTFFormatting& f = p.Formatting();
  EXPECT_EQ(f.align(), 0);
  EXPECT_EQ(f.LeftIndent(), 0);
  EXPECT_EQ(f.RightIndent(), 0);
  EXPECT_EQ(f.FirstIndent(), 0);
  EXPECT_EQ(f.LeadingChar(), "");
  EXPECT_FALSE(f.Keep());
  EXPECT_FALSE(f.KeepWithNext());
  EXPECT_EQ(p.ParagraphDefinition(), "");
}

struct SameFormatCase {
  const char* name;
  const char* first;
  const char* second;
  bool same;
};

void PrintTo(const SameFormatCase& c, std::ostream* os) { *os << c.name; }

class SameParagraphFormatTest : public RunningStateTest,
                                public ::testing::WithParamInterface<SameFormatCase> {};

// Each paragraph is converted from a fresh running state, so only its own commands count.
TEST_P(SameParagraphFormatTest, ComparesFormattingAndTabStopsByIndex) {
  RTFParagraph p;
  p.ParagraphText(GetParam().first);
  ResetFormatting();
  RTFParagraph q;
  q.ParagraphText(GetParam().second);
  EXPECT_EQ(SameParagraphFormat(p, q), GetParam().same);
  EXPECT_EQ(SameParagraphFormat(q, p), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameParagraphFormatTest,
    ::testing::Values(SameFormatCase{"NoStopsEqual", "a", "b", true},
                      SameFormatCase{"SameStops", "[TABR50]a", "[TABR50]b", true},
                      // Both leaders write "\tldot", yet the stops differ.
                      SameFormatCase{"LeaderDAgainstDot", "[TABLD50]a", "[TABL.50]a", false},
                      // A list stop (code 3) against a left stop (code 0), both at 5 mm.
                      SameFormatCase{"ListStopAgainstLeftStop", "[LCl]a", "[LCl][TABL5]a", false},
                      SameFormatCase{"StopOrderMatters", "[TAB50][TAB100]a", "[TAB100][TAB50]a", false},
                      SameFormatCase{"ClosingBracketLeader", "[TAB5]x", "[TABL5]x", false},
                      SameFormatCase{"Alignment", "[AC]a", "a", false},
                      SameFormatCase{"RightIndent", "[RI5]a", "a", false},
                      SameFormatCase{"LeadingCharCase", "[LCl]a", "[LCL]a", false}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunningStateTest, SpaceBeforeAndAfterTakePartInTheComparison) {
  RTFParagraph p;
  p.ParagraphText("a");
  RTFParagraph q;
  q.ParagraphText("a");
  q.Formatting().SpaceBefor(2);
  EXPECT_FALSE(SameParagraphFormat(p, q));
  p.Formatting().SpaceBefor(2);
  EXPECT_TRUE(SameParagraphFormat(p, q));
  q.Formatting().SpaceAfter(1);
  EXPECT_FALSE(SameParagraphFormat(p, q));
}

}  // namespace
}  // namespace quillo
