// Character effects, colours and line spacing as drawn: what the display list holds for
// small documents, a rendered page's colours, and a word processor's sample of them all.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "quillo_engine/engine.h"
#include "reference_json.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;
using test::Laid;

const std::string kColors =
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255\\blue0;}";

const Fragment& laidOut(const std::string& body, Laid& laid) {
  laid.pages.clear();
  test::layOut(document(body, kColors), laid);
  return laid.pages.at(0).content;
}

Laid& sharedLaid() {
  static Laid laid;  // fonts stay loaded between cases
  return laid;
}

// The glyph run holding the leftmost glyph and the one holding the rightmost.
std::pair<const GlyphRunItem*, const GlyphRunItem*> outerRuns(const Fragment& page) {
  const GlyphRunItem* first = nullptr;
  const GlyphRunItem* last = nullptr;
  float left = 1e9f, right = -1e9f;
  for (const GlyphRunItem& run : page.glyphRuns) {
    for (float x : run.xs) {
      if (x < left) left = x, first = &run;
      if (x > right) right = x, last = &run;
    }
  }
  return {first, last};
}

struct EffectCase {
  const char* effect;  // control words applied to the second of two characters
  float size;          // of the second character, twips (the first is 10 pt: 200)
  float rise;          // its baseline above the first one's
  Rgb color;
  int rules;          // under or through the second character
  RuleStyle style;    // of those rules
  bool below = true;  // rules under the baseline, else above it
  Rgb ruleColor = kBlack;
};

class EffectTest : public ::testing::TestWithParam<EffectCase> {};

TEST_P(EffectTest, DrawsTheEffect) {
  const EffectCase& c = GetParam();
  const Fragment& page = laidOut("\\pard n{" + std::string(c.effect) + " x}\\par", sharedLaid());
  const auto [normal, affected] = outerRuns(page);
  ASSERT_NE(normal, nullptr);
  EXPECT_NEAR(affected->size, c.size, 0.5f);
  EXPECT_NEAR(normal->y - affected->y, c.rise, 0.5f);
  EXPECT_EQ(affected->color, c.color);
  EXPECT_EQ(normal->color, kBlack);
  ASSERT_EQ(page.rules.size(), static_cast<std::size_t>(c.rules));
  for (const RuleItem& rule : page.rules) {
    EXPECT_EQ(rule.style, c.style);
    EXPECT_EQ(rule.color, c.ruleColor);
    EXPECT_EQ(rule.y1 > normal->y, c.below) << rule.y1;
    EXPECT_GE(rule.x1, affected->xs.back() - 0.5f);  // under the second character only
  }
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectTest,
    ::testing::Values(EffectCase{"\\super", 116, 76, kBlack, 0, RuleStyle::Solid},
                      EffectCase{"\\sub", 116, -18, kBlack, 0, RuleStyle::Solid},
                      EffectCase{"\\up6", 200, 60, kBlack, 0, RuleStyle::Solid},
                      EffectCase{"\\dn4", 200, -40, kBlack, 0, RuleStyle::Solid},
                      EffectCase{"\\super\\nosupersub", 200, 0, kBlack, 0, RuleStyle::Solid},
                      EffectCase{"\\strike", 200, 0, kBlack, 1, RuleStyle::Solid, false},
                      EffectCase{"\\striked1", 200, 0, kBlack, 2, RuleStyle::Solid, false},
                      EffectCase{"\\strike\\strike0", 200, 0, kBlack, 0, RuleStyle::Solid},
                      EffectCase{"\\ul", 200, 0, kBlack, 1, RuleStyle::Solid},
                      EffectCase{"\\uld", 200, 0, kBlack, 1, RuleStyle::Dotted},
                      EffectCase{"\\uldash", 200, 0, kBlack, 1, RuleStyle::Dashed},
                      EffectCase{"\\uldb", 200, 0, kBlack, 2, RuleStyle::Solid},
                      EffectCase{"\\ulth", 200, 0, kBlack, 1, RuleStyle::Solid},
                      EffectCase{"\\ulw", 200, 0, kBlack, 1, RuleStyle::Solid},
                      EffectCase{"\\ul\\ulnone", 200, 0, kBlack, 0, RuleStyle::Solid},
                      EffectCase{"\\cf1", 200, 0, 0xFF0000, 0, RuleStyle::Solid},
                      EffectCase{"\\cf2\\ul", 200, 0, 0x0000FF, 1, RuleStyle::Solid, true, 0x0000FF},
                      EffectCase{"\\cf1\\striked1", 200, 0, 0xFF0000, 2, RuleStyle::Solid, false, 0xFF0000},
                      EffectCase{"\\cf0", 200, 0, kBlack, 0, RuleStyle::Solid},     // auto
                      EffectCase{"\\cf99", 200, 0, kBlack, 0, RuleStyle::Solid}));  // no such colour

TEST(EffectTest, RulesKeepToTheirWordsAndWidths) {
  Laid& laid = sharedLaid();
  EXPECT_EQ(laidOut("\\pard\\ulw ab cd ef\\par", laid).rules.size(), 3u);  // words only
  EXPECT_EQ(laidOut("\\pard\\ul ab cd ef  \\par", laid).rules.size(), 1u);
  const float single = laidOut("\\pard\\ul ab\\par", laid).rules.at(0).width;
  EXPECT_NEAR(laidOut("\\pard\\ulth ab\\par", laid).rules.at(0).width, 2 * single, 0.01f);
  const auto dbl = laidOut("\\pard\\uldb ab\\par", laid).rules;
  EXPECT_GT(dbl.at(1).y1 - dbl.at(0).y1, single);  // two rules with a gap between them
}

TEST(EffectTest, BackgroundsFillTheLineBehindTheirText) {
  Laid& laid = sharedLaid();
  for (const char* word : {"\\highlight3", "\\cb3", "\\chcbpat3"}) {
    const Fragment& page = laidOut("\\pard\\sb300 n{" + std::string(word) + " xy} z\\par", laid);
    ASSERT_EQ(page.fills.size(), 1u) << word;
    const FillItem& fill = page.fills[0];
    EXPECT_EQ(fill.color, 0xFFFF00u);
    EXPECT_NEAR(fill.y, 1300, 0.5f) << word;  // top margin and space before
    const float baseline = page.glyphRuns.at(0).y;
    EXPECT_LT(fill.y + 150, baseline);
    EXPECT_GT(fill.y + fill.height, baseline + 30);
    const auto [first, last] = outerRuns(page);
    EXPECT_GT(fill.x, first->xs.front());
    EXPECT_LT(fill.x + fill.width, last->xs.back());  // not behind "z"
  }
  EXPECT_TRUE(laidOut("\\pard n{\\highlight0 x}\\par", laid).fills.empty());
  // Shading: a share of the pattern colour over the background colour.
  const auto shade = [&](const std::string& words) {
    const Fragment& page = laidOut("\\pard n{" + words + " x}\\par", laid);
    return page.fills.empty() ? kAutoColor : page.fills[0].color;
  };
  EXPECT_EQ(shade("\\chcbpat3\\chshdng0\\chcfpat1"), 0xFFFF00u);
  EXPECT_EQ(shade("\\chshdng10000\\chcfpat1\\chcbpat3"), 0xFF0000u);
  EXPECT_EQ(shade("\\chshdng5000\\chcfpat2"), 0x8080FFu);  // half blue over white
  EXPECT_EQ(shade("\\chshdng5000\\chcfpat2\\plain"), kAutoColor);
}

TEST(EffectTest, CapitalsSpacingAndHiddenText) {
  Laid& laid = sharedLaid();
  laidOut("\\pard {\\caps \\'e1rv\\'edz} {\\scaps Ab}\\par", laid);
  EXPECT_EQ(test::drawnLines(laid, 0).at(0).text, "ÁRVÍZ AB");
  std::vector<float> sizes;
  for (const GlyphRunItem& run : laid.pages[0].content.glyphRuns) sizes.push_back(run.size);
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<float>{160, 200}));  // small capitals at 80 %

  const auto rightOf = [&](const std::string& body) {
    laidOut("\\pard " + body + "\\par", laid);
    return test::drawnLines(laid, 0).at(0).right;
  };
  const float plain = rightOf("abc");
  EXPECT_NEAR(rightOf("{\\expndtw100 ab}c"), plain + 200, 0.5f);
  EXPECT_NEAR(rightOf("{\\expnd4 ab}c"), plain + 40, 0.5f);  // quarter points
  EXPECT_NEAR(rightOf("a{\\v hidden text}bc"), plain, 0.5f);
  rightOf("{\\expndtw-2000 ab}c");
  EXPECT_GE(test::drawnLines(laid, 0).at(0).left, 999.5f);  // condensed, never backwards
  EXPECT_EQ(test::drawnLines(laid, 0).at(0).text, "abc");
  laidOut("\\pard one\\par{\\v\\pard hidden\\par}\\pard two\\par", laid);
  const auto lines = test::drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[1].y - lines[0].y, 230, 0.5f);  // the hidden paragraph takes no line
}

// Where a line's text sits in its spaced line: at the top (a multiple adds below the text),
// at the bottom ("at least" adds above it), or in its own proportions (an exact height).
enum class TextPlace { Top, Bottom, Proportional };

struct SpacingCase {
  const char* words;
  float pitch;  // baseline to baseline of two lines of 10 pt Arial (230 twips single)
  TextPlace place;
};

class LineSpacingTest : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(LineSpacingTest, SpacesLines) {
  Laid& laid = sharedLaid();
  laidOut("\\pard one\\par", laid);
  const float single = test::drawnLines(laid, 0).at(0).y - 1000;  // first baseline below the body top
  laidOut("\\pard" + std::string(GetParam().words) + " one\\line two\\par", laid);
  const auto lines = test::drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 2u);
  const float pitch = GetParam().pitch;
  EXPECT_NEAR(lines[1].y - lines[0].y, pitch, 1.0f);
  const float baseline = GetParam().place == TextPlace::Top      ? single
                         : GetParam().place == TextPlace::Bottom ? single + pitch - 230
                                                                 : pitch * single / 230;
  EXPECT_NEAR(lines[0].y - 1000, baseline, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LineSpacingTest,
    ::testing::Values(SpacingCase{"", 230, TextPlace::Top}, SpacingCase{"\\sl0", 230, TextPlace::Top},
                      SpacingCase{"\\sl480\\slmult1", 460, TextPlace::Top},  // double
                      SpacingCase{"\\sl276\\slmult1", 264.5f, TextPlace::Top},
                      SpacingCase{"\\sl259\\slmult1", 246.1f, TextPlace::Top},  // 107 %, not 107.9
                      SpacingCase{"\\sl400\\slmult0", 400, TextPlace::Bottom},  // at least
                      SpacingCase{"\\sl100", 230, TextPlace::Top},              // less than one line
                      SpacingCase{"\\sl-300\\slmult0", 300, TextPlace::Proportional},
                      SpacingCase{"\\sl-150", 150, TextPlace::Proportional}));

TEST(ColorTest, RedTextIsPaintedRed) {
  RenderedDocument doc(document("\\pard\\fs96 {\\cf1 RED} {\\cf3\\highlight2 Y}\\par", kColors));
  QTemporaryDir dir;
  const QString path = dir.filePath("red.png");
  ASSERT_TRUE(doc.writePng(path, 0, 96));
  const QImage image(path);
  int red = 0, black = 0, blue = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) ++red;
      if (qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60) ++black;
      if (qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) > 200) ++blue;
    }
  }
  EXPECT_GT(red, 200);
  EXPECT_EQ(black, 0);
  EXPECT_GT(blue, 200);  // the highlight behind the yellow letter
}

using test::pageWords;
using test::run;

// A word processor's sample of character effects keeps the words LibreOffice shows on
// its page (the way FidelityTest compares words).
TEST(CharEffectsSampleTest, PageHoldsTheWordsOfTheReferenceLayout) {
  const std::string fixtures = std::string(ENGINE_FIXTURES) + "/rtf-real";
  const auto reference = test::readReference(fixtures + "/reference.json");
  std::vector<std::string> want = reference.at("10-char-effects").at(0);
  std::sort(want.begin(), want.end());
  QTemporaryDir out;
  const QString pdf = out.filePath("10.pdf");
  QProcess render;
  render.start(QUILLO_RENDER, {QString::fromStdString(fixtures + "/10-char-effects.rtf"), "--pdf", pdf});
  ASSERT_TRUE(render.waitForFinished(test::kChildLimitMs));
  ASSERT_EQ(render.exitCode(), 0);
  EXPECT_EQ(pageWords(run("pdftotext", {"-f", "2", "-l", "2", pdf, "-"})), std::vector<std::string>{});
  EXPECT_EQ(pageWords(run("pdftotext", {"-f", "1", "-l", "1", "-enc", "UTF-8", pdf, "-"})), want);
}

}  // namespace
}  // namespace quillo::engine
