// Small documents of the desktop word processor's idiom, each showing one detail of layout
// (pair kerning, soft and non-breaking hyphens, contextual spacing, rows of exact height, the
// body's top without a header, decimal tabs by language, the space between paragraphs,
// line multiples, standard ligatures, paragraph frames), laid out and compared word by word
// with where the reference layout puts them: fixtures/wordproc-details/DOC.tsv holds each word's
// page, left edge and baseline in points, as the reference's PDF gives them.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "layout/hyphenation.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

constexpr double kTolerance = 1.0;  // points
constexpr float kWordGap = 15;      // twips; narrower than any space of the test fonts
constexpr double kPointsPerTwip = 0.05;

// y is the word's baseline.
using Word = test::PlacedWord;

// The words the layout draws: glyphs of one baseline left to right, a word ending wherever a
// gap is as wide as a space.
std::vector<Word> drawnWords(test::Laid& laid) {
  struct Glyph {
    float x;
    float advance;
    char32_t c;
  };
  std::vector<Word> words;
  for (std::size_t page = 0; page < laid.pages.size(); ++page) {
    std::map<float, std::vector<Glyph>> byBaseline;
    for (const GlyphRunItem& run : laid.pages[page].content.glyphRuns) {
      std::map<uint32_t, std::u32string> chars;
      for (const auto& [glyph, c] : laid.fonts.glyphCharacters(run.face))
        chars.emplace(glyph, std::u32string(1, c));
      for (const auto& [glyph, letters] : laid.fonts.ligatureTexts(run.face)) chars.emplace(glyph, letters);
      const double scale = run.size / laid.fonts.metrics(run.face).unitsPerEm;
      for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
        const std::u32string text = chars.count(run.glyphs[i]) ? chars[run.glyphs[i]] : U"?";
        const auto advance = static_cast<float>(laid.fonts.glyphAdvance(run.face, run.glyphs[i]) * scale);
        for (std::size_t k = 0; k < text.size(); ++k)
          byBaseline[run.y].push_back(Glyph{run.xs[i] + (k == 0 ? 0.0f : 0.01f * static_cast<float>(k)),
                                            k + 1 == text.size() ? advance : 0.0f, text[k]});
      }
    }
    for (auto& [y, glyphs] : byBaseline) {
      std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
      std::u32string text;
      float start = 0, end = -1e9f;
      const auto flush = [&] {
        if (text.empty()) return;
        words.push_back(
            Word{static_cast<int>(page) + 1, start * kPointsPerTwip, y * kPointsPerTwip,
                 QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString()});
        text.clear();
      };
      for (const Glyph& g : glyphs) {
        if (g.x - end > kWordGap) {
          flush();
          start = g.x;
        }
        text += g.c;
        end = g.x + g.advance;
      }
      flush();
    }
  }
  return words;
}

struct Sample {
  const char* document;
  // Reference words RTF's meaning puts elsewhere, each with the reason in the fixture's README.
  std::vector<std::string> referenceWrong;
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.document; }

class WordprocDetailsTest : public testing::TestWithParam<Sample> {};

TEST_P(WordprocDetailsTest, WordsStandWhereTheReferencePutsThem) {
  const Sample& sample = GetParam();
  const std::string base = std::string(ENGINE_FIXTURES) + "/wordproc-details/" + sample.document;
  test::Laid laid;
  test::layOut(test::readFile(base + ".rtf"), laid);
  const std::vector<Word> drawn = drawnWords(laid);
  const std::vector<Word> reference = test::readPlacedWords(base + ".tsv");
  ASSERT_FALSE(reference.empty());
  for (const Word& want : reference) {
    const bool wrong = std::find(sample.referenceWrong.begin(), sample.referenceWrong.end(), want.text) !=
                       sample.referenceWrong.end();
    const Word* best = nullptr;
    double distance = 1e9;
    for (const Word& got : drawn) {
      if (got.page != want.page || got.text != want.text) continue;
      const double d = std::max(std::abs(got.x - want.x), std::abs(got.y - want.y));
      if (d < distance) {
        distance = d;
        best = &got;
      }
    }
    if (wrong) {
      EXPECT_GT(distance, kTolerance) << want.text << " stands where the reference has it";
      continue;
    }
    ASSERT_NE(best, nullptr) << "\"" << want.text << "\" not drawn on page " << want.page;
    EXPECT_LE(distance, kTolerance) << "\"" << want.text << "\" at (" << best->x << ", " << best->y
                                    << "), the reference at (" << want.x << ", " << want.y << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, WordprocDetailsTest,
    testing::Values(Sample{"kerning", {}}, Sample{"hyphens", {}}, Sample{"contextual", {"Six"}},
                    Sample{"exact-row", {}}, Sample{"top-margin", {}},
                    Sample{"decimal-tabs", {"1234,56", "7,5", "kilo", "99,25"}}, Sample{"hyphauto-en", {}},
                    Sample{"paragraph-space", {}}, Sample{"ligatures", {}}, Sample{"frame-height", {}},
                    Sample{"frame-width", {}}, Sample{"frame-sequence", {}}, Sample{"frame-both-sides", {}}),
    [](const testing::TestParamInfo<Sample>& param) {
      std::string name = param.param.document;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

// Break points of the system's Hungarian and English patterns, and none for a language
// without patterns.
TEST(HyphenationTest, WordsBreakWhereTheirLanguageAllows) {
  Hyphenation hyphenation;
  const auto shown = [&](const char* text, int language) {
    QString out = QString::fromStdString(hyphenation.hyphenated(text, language));
    return out.replace(QChar(0x00AD), QChar('-')).toStdString();
  };
  EXPECT_EQ(shown("bajnokság szervezőbizottság", 1038), "baj-nok-ság szer-ve-ző-bi-zott-ság");
  EXPECT_EQ(shown("championship, organisation", 1033), "cham-pi-onship, or-gan-i-sa-tion");
  EXPECT_EQ(shown("championship", 1081), "championship");
}

}  // namespace
}  // namespace quillo::engine
