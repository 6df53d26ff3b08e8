#include "quillo/rtf/inline_commands.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "quillo/rtf/formatting_state.h"
#include "rtf_test_support.h"

namespace quillo {
namespace {

using test::RunningStateTest;

RTFFontTable ArialAndWingdings() {
  RTFFontTable fonts(2);
  fonts[0].FontName("Arial");
  fonts[1].FontName("Wingdings");
  return fonts;
}

struct InlineCase {
  const char* name;
  std::string text;
  std::string rtf;
};

void PrintTo(const InlineCase& c, std::ostream* os) { *os << c.name; }

class InlineConversionTest : public RunningStateTest, public ::testing::WithParamInterface<InlineCase> {};

TEST_P(InlineConversionTest, ReplacesCommandsByRTF) {
  const RTFFontTable fonts = ArialAndWingdings();
  const std::vector<RTFTabulator> noTabs;
  int32_t nextTab = 1;
  InlineCommandConverter converter(noTabs, nextTab, &fonts);
  EXPECT_EQ(converter.ConvertInlineCommands(GetParam().text), GetParam().rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InlineConversionTest,
    ::testing::Values(
        InlineCase{"BoldRun", "Sum: [B]12[/B] EUR", R"(Sum: \b 12\b0  EUR)"},
        InlineCase{"FaceThenSizeOneRun", "[FTWingdings][FS12]x", R"(\plain\f1\fs24 x)"},
        InlineCase{"SizeThenFaceOneRun", "[FS12][FTwingdings]x", R"(\plain\f1\fs24 x)"},
        InlineCase{"RunSwitchesFlagsBackOn", "[U]a[FS10]b", R"(\ul a\plain\f0\fs20\ul b)"},
        InlineCase{"AllFlagsInRun", "[B][I][U][FS9]x", R"(\b \i \ul \plain\f0\fs18\b\i\ul x)"},
        InlineCase{"RepeatedBoldWritesNothing", "[B]a[B]b[/B]", R"(\b ab\b0 )"},
        InlineCase{"ItalicOffWhenOff", "[/I]x", "x"},
        InlineCase{"UnderlineOnOff", "[U]x[/U]", R"(\ul x\ulnone )"},
        InlineCase{"ItalicOnOff", "[I]x[/I]", R"(\i x\i0 )"}, InlineCase{"LowerCaseIsNoCommand", "[b]x", "x"},
        InlineCase{"EmptyBrackets", "[]x", "x"}, InlineCase{"MisspeltCommandsDropped", "[Bold]a[ AC]b", "ab"},
        InlineCase{"SizeWithoutDigits", "[FS]x", R"(\plain\f0\fs0 x)"},
        InlineCase{"UnknownFaceKeepsFont", "[FTCourier]x", R"(\plain\f0\fs18 x)"},
        InlineCase{"FaceWithBlankMatchesNothing", "[FTWingdings][FT Arial]x",
                   R"(\plain\f1\fs18 \plain\f1\fs18 x)"},
        InlineCase{"PageBreaks", "a[FF]b[PAGEBREAK]c", R"(a\page b\page c)"},
        InlineCase{"ParagraphLevelDropped", "[AL][AC][LI10][FI-3][BW120][RI5][LCl][-]x", "x"},
        InlineCase{"KeepAndListEndWriteNothing", "[KEEP]a[/KEEP][/-]", "a"},
        InlineCase{"TextPassesUnescaped", R"(a\b{c}d)", R"(a\b{c}d)"},
        // A command whose "]" never comes runs to the end of the text.
        InlineCase{"UnclosedSizeTakesTheRest", "a[FS12", R"(a\plain\f0\fs24 )"},
        InlineCase{"UnclosedCommandDropsTheRest", "a[Bx y", "a"}, InlineCase{"LoneBracketAtEnd", "a[", "a"},
        InlineCase{"UnclosedIndentDropsTheRest", "a[LI5 b", "a"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunningStateTest, FlagsAndKeepChangeTheRunningState) {
  const std::vector<RTFTabulator> noTabs;
  int32_t nextTab = 1;
  InlineCommandConverter converter(noTabs, nextTab, nullptr);
  CurLeadingChar = "l";
  converter.ConvertInlineCommands("[B][I][U][KEEP][/-][FS14][FTArial]");
  EXPECT_TRUE(CurBold && CurItalic && CurUnderline && CurKeep);
  EXPECT_EQ(CurLeadingChar, "");
  EXPECT_EQ(CurFontSize, 14);
  EXPECT_EQ(CurFontIndex, 0);  // no font table: no name matches
}

// Face names match without regard to case, Central European letters included.
TEST_F(RunningStateTest, FaceNamesMatchIgnoringWindows1250Case) {
  RTFFontTable fonts(3);
  fonts[0].FontName("Arial");
  fonts[1].FontName("Wingdings");
  fonts[2].FontName(
      "\xD5r\xFClt \x8A"
      "ans");
  const std::vector<RTFTabulator> noTabs;
  int32_t nextTab = 1;
  InlineCommandConverter converter(noTabs, nextTab, &fonts);
  EXPECT_EQ(converter.ConvertInlineCommands("[FT\xF5R\xDCLT \x9A"
                                            "ANS]x"),
            R"(\plain\f2\fs18 x)");
  EXPECT_EQ(CurFontIndex, 2);
}

struct TabMoveCase {
  const char* name;
  std::vector<int32_t> stops;
  int32_t leftIndent;
  std::string text;
  std::string rtf;
};

void PrintTo(const TabMoveCase& c, std::ostream* os) { *os << c.name; }

class TabMoveTest : public RunningStateTest, public ::testing::WithParamInterface<TabMoveCase> {};

TEST_P(TabMoveTest, MovesThroughTheStopsInListOrder) {
  std::vector<RTFTabulator> tabs;
  for (int32_t position : GetParam().stops) tabs.emplace_back().TabPosition(position);
  int32_t nextTab = 1;
  CurLeftIndent = GetParam().leftIndent;
  InlineCommandConverter converter(tabs, nextTab, nullptr);
  EXPECT_EQ(converter.ConvertInlineCommands(GetParam().text), GetParam().rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabMoveTest,
    ::testing::Values(
        TabMoveCase{"SkipsIntermediateStop", {50, 100}, 0, "a[TAB100]b", R"(a\tab\tab b)"},
        TabMoveCase{"OneStopEach", {50, 100}, 0, "a[TAB50]b[TAB100]c", R"(a\tab b\tab c)"},
        TabMoveCase{"StopAtIndentSkipped", {5, 50}, 5, "[TAB50]", R"(\tab )"},
        TabMoveCase{"StopRightOfZeroIndent", {5, 50}, 0, "[TAB50]", R"(\tab\tab )"},
        TabMoveCase{"TargetLeftOfCurrentStop", {50, 100, 150}, 0, "[TAB100]x[TAB50]y", R"(\tab\tab xy)"},
        TabMoveCase{"NoStops", {}, 0, "a[TAB50]b", "ab"},
        TabMoveCase{"TargetMissingUsesUpTheList", {50, 100}, 0, "[TAB70]a[TAB100]b", R"(\tab\tab ab)"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace quillo
