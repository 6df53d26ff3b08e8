#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "quillo/rtf/formatting_state.h"
#include "quillo/rtf/rtf_paragraph.h"
#include "rtf_test_support.h"

namespace quillo {
namespace {

using test::RunningStateTest;

struct ParagraphCase {
  const char* name;
  std::vector<std::string> before;  // converted first, for the running state they leave
  std::string text;
  std::string definition;
  std::string rtf;
};

void PrintTo(const ParagraphCase& c, std::ostream* os) { *os << c.name; }

class ParagraphConversionTest : public RunningStateTest,
                                public ::testing::WithParamInterface<ParagraphCase> {};

TEST_P(ParagraphConversionTest, WritesDefinitionAndText) {
  const RTFFontTable fonts = [] {
    RTFFontTable table(2);
    table[0].FontName("Arial");
    table[1].FontName("Wingdings");
    return table;
  }();
  for (const std::string& earlier : GetParam().before) {
    RTFParagraph p;
    p.Fonts = &fonts;
    p.ParagraphText(earlier);
  }
  RTFParagraph p;
  p.Fonts = &fonts;
  p.ParagraphText(GetParam().text);
  EXPECT_EQ(p.ParagraphDefinition(), GetParam().definition);
  EXPECT_EQ(p.ParagraphRTFText(), GetParam().rtf);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphConversionTest,
    ::testing::Values(
        ParagraphCase{"ListWithBullet",
                      {},
                      "[LCl]First item",
                      R"(\fi-283\li283\tx283)",
                      R"(\plain\f1\fs18 l\plain\f0\fs18\tab First item)"},
        ParagraphCase{"DashList", {}, "[-]Second item", R"(\fi-170\li170\tx170)", R"(-\tab Second item)"},
        ParagraphCase{"Centred", {}, "[AC]Title", R"(\qc)", "Title"},
        ParagraphCase{"CentreStaysInForce", {"[AC]Title"}, "Text", R"(\qc)", "Text"},
        ParagraphCase{"OnlyTheLastAlignmentCounts", {}, "[AR]a[AX]b", "", "ab"},
        ParagraphCase{"LastAlignmentWins", {}, "[AC]a[AJ]b", R"(\qj)", "ab"},
        ParagraphCase{"LeftIndent", {}, "[LI10]Text", R"(\li567)", "Text"},
        ParagraphCase{"LeftIndentStaysInForce", {"[LI10]Text"}, "Next", R"(\li567)", "Next"},
        ParagraphCase{"FirstLineLeftOfIndent", {}, "[FI5][LI10]Text", R"(\fi-283\li567)", "Text"},
        ParagraphCase{"FirstLineRightOfIndent", {}, "[FI15][LI10]Text", R"(\fi283\li567)", "Text"},
        ParagraphCase{"FirstLineEqualToIndent", {}, "[FI10][LI10]Text", R"(\fi0\li567)", "Text"},
        ParagraphCase{"FirstLineZeroMeansNone", {}, "[FI0]Text", "", "Text"},
        ParagraphCase{"BlockWidth", {}, "[BW120]Text", R"(\ri3402)", "Text"},
        ParagraphCase{"BlockWidthZero", {"[BW120]a"}, "[BW0]Text", "", "Text"},
        ParagraphCase{"BlockWiderThanLine", {}, "[BW200]Text", "", "Text"},
        ParagraphCase{"RightIndentWinsOverBlockWidth", {}, "[RI10][BW120]Text", R"(\ri567)", "Text"},
        ParagraphCase{"NegativeLeftIndent", {}, "[LI-5]x", R"(\li-283)", "x"},
        ParagraphCase{"IndentArgumentDigitsOnly", {}, "[LI 12 mm]x", R"(\li680)", "x"},
        ParagraphCase{
            "TwoLeftStops", {}, "[TAB50]Name[TAB100]Value", R"(\tx2835\tx5669)", R"(\tab Name\tab Value)"},
        ParagraphCase{"StopsInTextOrder", {}, "[TAB100]a[TAB50]b", R"(\tx5669\tx2835)", R"(\tab a\tab b)"},
        ParagraphCase{"DuplicateStopOnce", {}, "[TAB50]a[TAB50]b", R"(\tx2835)", R"(\tab ab)"},
        // A second stop at a taken position is dropped whatever its alignment.
        ParagraphCase{
            "SecondStopAtTakenPositionDropped", {}, "[TAB50]a[TABR50]b", R"(\tx2835)", R"(\tab ab)"},
        ParagraphCase{"ClosingBracketAsLeader", {}, "[TAB5]x", R"(\tx283)", R"(\tab x)"},
        ParagraphCase{"RightStop", {}, "[TABR120]x", R"(\tqr\tx6803)", R"(\tab x)"},
        ParagraphCase{"RightDottedStop", {}, "[TABRD120]x", R"(\tqr\tldot\tx6803)", R"(\tab x)"},
        ParagraphCase{"DecimalDottedStop", {}, "[TABN.90]x", R"(\tqdec\tldot\tx5102)", R"(\tab x)"},
        ParagraphCase{"LeftUnderlineStop", {}, "[TABL_60]x", R"(\tlul\tx3402)", R"(\tab x)"},
        ParagraphCase{"CentredHyphenStop", {}, "[TABC-60]x", R"(\tqc\tlhyph\tx3402)", R"(\tab x)"},
        ParagraphCase{"LeaderNeedsAlignmentLetter", {}, "[TAB.120]x", R"(\tx6803)", R"(\tab x)"},
        ParagraphCase{"ListWithIndent",
                      {},
                      "[LCl][LI10]Item",
                      R"(\fi-283\li567\tx567)",
                      R"(\plain\f1\fs18 l\plain\f0\fs18\tab Item)"},
        ParagraphCase{"ListKeepsOwnIndent",
                      {"[LI10]a"},
                      "[LCl]Item",
                      R"(\fi-283\li567\tx567)",
                      R"(\plain\f1\fs18 l\plain\f0\fs18\tab Item)"},
        ParagraphCase{"ListAfterwardsFromZero",
                      {"[LI10]a", "[LCl]Item"},
                      "Next",
                      R"(\fi-283\li283\tx283)",
                      R"(\plain\f1\fs18 l\plain\f0\fs18\tab Next)"},
        ParagraphCase{"LargerIndentKeptInList", {}, "[-][LI8]x", R"(\fi-170\li454\tx454)", R"(-\tab x)"},
        ParagraphCase{"DashOverridesLeadingChar", {}, "[LCl][-]x", R"(\fi-170\li170\tx170)", R"(-\tab x)"},
        ParagraphCase{"LeadingCharTrimmed",
                      {},
                      "[LC  n ]x",
                      R"(\fi-283\li283\tx283)",
                      R"(\plain\f1\fs18 n\plain\f0\fs18\tab x)"},
        ParagraphCase{"BulletAtNewFontSize",
                      {},
                      "[LCl][FS12]x",
                      R"(\fi-283\li283\tx283)",
                      R"(\plain\f1\fs24 l\plain\f0\fs24\tab \plain\f0\fs24 x)"},
        ParagraphCase{"ListEndsFromNextParagraph",
                      {"[LCl]a"},
                      "b[/-]",
                      R"(\fi-283\li283\tx283)",
                      R"(\plain\f1\fs18 l\plain\f0\fs18\tab b)"},
        ParagraphCase{"ListEnded", {"[LCl]a", "b[/-]"}, "c", "", "c"},
        ParagraphCase{"ListStopBeforeLaterStops",
                      {},
                      "[LCl][TAB50]a",
                      R"(\fi-283\li283\tx283\tx2835)",
                      R"(\plain\f1\fs18 l\plain\f0\fs18\tab \tab\tab a)"},
        ParagraphCase{"KeepBlockFirst", {}, "[KEEP]a", R"(\keep\keepn)", "a"},
        ParagraphCase{"KeepBlockMiddle", {"[KEEP]a"}, "b", R"(\keep\keepn)", "b"},
        ParagraphCase{"KeepBlockLast", {"[KEEP]a", "b"}, "c[/KEEP]", R"(\keep)", "c"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(RunningStateTest, FormattingOnlyIsALineOfCommandsAlone) {
  const struct {
    const char* text;
    bool only;
  } cases[] = {{"[B]", true},      {"[B][AC]", true}, {" [B]", false}, {"[B]x", false},
               {"[B] [I]", false}, {"", false},       {"[B", false},   {"x", false}};
  for (const auto& c : cases) {
    RTFParagraph p;
    p.ParagraphText(c.text);
    EXPECT_EQ(p.IsFormattingOnly(), c.only) << c.text;
  }
}

TEST_F(RunningStateTest, TabulatorIndexIsOneBased) {
  RTFParagraph empty;
  EXPECT_EQ(empty.TabCount(), 0);
  EXPECT_EQ(empty.Tabulator(0), nullptr);
  EXPECT_EQ(empty.Tabulator(1), nullptr);

  RTFParagraph p;
  p.ParagraphText("[TABR100]a[TAB5]b");
  ASSERT_EQ(p.TabCount(), 2);
  EXPECT_EQ(p.Tabulator(1)->TabPosition(), 100);
  EXPECT_EQ(p.Tabulator(1)->m_Tabalign, 1);
  EXPECT_EQ(p.Tabulator(2)->m_TabChar, "]");
  EXPECT_EQ(p.Tabulator(3), nullptr);
}

TEST_F(RunningStateTest, CellMarginsShowInTheDefinitionOnRead) {
  RTFParagraph p;
  p.ParagraphText("[AC]x");
  p.Formatting().SpaceBefor(2);
  p.Formatting().SpaceAfter(2);
  EXPECT_EQ(p.ParagraphDefinition(), R"(\qc\sa113\sb113)");
  EXPECT_EQ(p.ParagraphDefinition(), R"(\qc\sa113\sb113)");
}

TEST_F(RunningStateTest, SettingTheTextAgainStartsOver) {
  RTFParagraph p;
  p.ParagraphText("[TAB50]a");
  p.ParagraphText("b");
  EXPECT_EQ(p.TabCount(), 0);
  EXPECT_EQ(p.ParagraphText(), "b");
  EXPECT_EQ(p.ParagraphRTFText(), "b");
}

}  // namespace
}  // namespace quillo
