// Renders each fixture document with quillo-render and compares where its words sit with the
// positions stored in fixtures/positions (made by fixtures/make_positions.sh): a layout change
// that moves words shows here even when every page keeps its words.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "test_support.h"

namespace quillo::engine {
namespace {

using Word = test::PlacedWord;

// Tolerances: positions are stored to 0.01 pt, and a few words may move without a layout change
// worth noticing.
constexpr double kMaxMove = 1.0;
// A few moved words are allowed as a share of the stored words: with 300 stored words, the check
// at the end passes while moved.size() * 100 <= 300 * 1, so at most 3 words may move more than
// kMaxMove.
constexpr int kMovedPercent = 1;

// Same words as make_positions.sh keeps: holding a letter, digit or underscore, leader dots as "…".
std::vector<Word> wordsOf(const QString& bboxXml) {
  // Only xMin, yMin and the inner text are captured; the lazy (.*?) stops at the first closing
  // tag, so each match holds exactly one word.
  static const QRegularExpression word(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">(.*?)</word>)re");
  // A run of two or more dots becomes one ellipsis, so the same leader matches even if its dot
  // count changes; a word made only of dots then has no word character and is skipped below.
  static const QRegularExpression leader(R"(\.{2,})");
  // With Unicode properties, \w also matches accented letters and non-Latin scripts, so such words
  // are kept.
  static const QRegularExpression wordChar(R"(\w)", QRegularExpression::UseUnicodePropertiesOption);
  std::vector<Word> words;
  // Element 0 is the text before the first page, so the loop starts at 1, and that index is also
  // the page number, counted from 1.
  const QStringList pages = bboxXml.split("<page ");
  for (qsizetype page = 1; page < pages.size(); ++page) {
    // Matching within one page slice ties each word to the page it sits on; the order of matches
    // is pdftotext's output order.
    for (auto it = word.globalMatch(pages[page]); it.hasNext();) {
      const auto match = it.next();
      // "&amp;" is replaced last, so the escaped text "&amp;lt;" becomes "&lt;" and not "<".
      QString text = match.captured(3)
                         .replace("&lt;", "<")
                         .replace("&gt;", ">")
                         .replace("&quot;", "\"")
                         .replace("&apos;", "'")
                         .replace("&#39;", "'")
                         .replace("&amp;", "&")
                         .replace(leader, QString(QChar(0x2026)));
      if (!text.contains(wordChar)) continue;
      // The word's left edge (xMin) and top edge (yMin) are its stored position.
      words.push_back({static_cast<int>(page), match.captured(1).toDouble(), match.captured(2).toDouble(),
                       text.toStdString()});
    }
  }
  return words;
}

// Offsets as stored, to 0.01 pt; adding 0.0 turns -0 into 0 for the message.
double hundredths(double pt) { return std::round(pt * 100) / 100 + 0.0; }

using Key = std::tuple<int, std::string, int>;

// Page, text and occurrence of that text on the page, in reading order: repeated words pair up
// by their order on the page.
std::vector<Key> keysOf(const std::vector<Word>& words) {
  std::vector<Key> keys;
  std::map<std::pair<int, std::string>, int> seen;
  // The post-increment gives 0 to a text's first occurrence on a page: three "the" on page 2 get
  // keys (2,"the",0), (2,"the",1) and (2,"the",2).
  for (const Word& w : words) keys.emplace_back(w.page, w.text, seen[{w.page, w.text}]++);
  return keys;
}

// Occurrences are shown counted from 1: key (2,"the",0) prints as p2 "the" #1.
std::string describe(const Key& key) {
  return "p" + std::to_string(std::get<0>(key)) + " \"" + std::get<1>(key) + "\" #" +
         std::to_string(std::get<2>(key) + 1);
}

// The parameter is a fixture path under the fixtures directory, without its ".rtf" extension.
class PositionTest : public testing::TestWithParam<std::string> {};

TEST_P(PositionTest, WordsStayWhereTheStoredLayoutPutsThem) {
  const std::string doc = GetParam();
  const std::string fixtures = ENGINE_FIXTURES;
  // The temporary directory and the PDF inside it are removed when out goes out of scope at the
  // end of the test.
  QTemporaryDir out;
  const QString pdf = out.filePath("page.pdf");
  QProcess render;
  render.start(QUILLO_RENDER, {QString::fromStdString(fixtures + "/" + doc + ".rtf"), "--pdf", pdf});
  render.waitForFinished(test::kChildLimitMs);
  ASSERT_EQ(render.exitCode(), 0) << doc;
  QProcess bbox;
  // The output file "-" makes pdftotext write its word-box XHTML to standard output, which is read
  // below.
  bbox.start("pdftotext", {"-bbox", pdf, "-"});
  bbox.waitForFinished(test::kChildLimitMs);
  ASSERT_EQ(bbox.exitCode(), 0) << doc;

  const std::vector<Word> stored = test::readPlacedWords(fixtures + "/positions/" + doc + ".tsv");
  const std::vector<Word> got = wordsOf(QString::fromUtf8(bbox.readAllStandardOutput()));
  // An empty stored list would make the moved check pass as 0 <= 0, so a fixture without words
  // fails here instead.
  ASSERT_FALSE(stored.empty()) << doc;
  const std::vector<Key> wantKeys = keysOf(stored), haveKeys = keysOf(got);
  std::map<Key, const Word*> have;
  // Keys are unique because of their occurrence number, so each one maps to a single rendered
  // word; the pointers stay valid because got is not changed after this.
  for (std::size_t i = 0; i < got.size(); ++i) have[haveKeys[i]] = &got[i];
  const std::set<Key> want(wantKeys.begin(), wantKeys.end());

  std::vector<std::string> missing, extra, moved;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const auto it = have.find(wantKeys[i]);
    if (it == have.end()) {
      missing.push_back(describe(wantKeys[i]));
      continue;
    }
    // Differences are rounded to the stored precision before the tolerance check, so a raw
    // difference of 1.004 counts as 1.00 and is not a move.
    const double dx = hundredths(it->second->x - stored[i].x), dy = hundredths(it->second->y - stored[i].y);
    // A word counts as moved if it moves too far along either axis.
    if (std::abs(dx) > kMaxMove || std::abs(dy) > kMaxMove) {
      std::ostringstream note;
      // Fixed notation with precision 2 prints offsets like "(1.25, -0.50)".
      note.precision(2);
      note << std::fixed << describe(wantKeys[i]) << " (" << dx << ", " << dy << ")";
      moved.push_back(note.str());
    }
  }
  // Rendered words whose key the stored layout lacks, including a surplus occurrence of a repeated
  // word.
  for (const Key& key : haveKeys)
    if (!want.contains(key)) extra.push_back(describe(key));

  // At most 8 notes are listed, each on its own indented line; the message states the full count.
  auto firstFew = [](const std::vector<std::string>& notes) {
    std::string list;
    for (std::size_t i = 0; i < notes.size() && i < 8; ++i) list += "\n  " + notes[i];
    return list;
  };
  EXPECT_TRUE(missing.empty()) << doc << ": " << missing.size() << " stored words gone" << firstFew(missing);
  EXPECT_TRUE(extra.empty()) << doc << ": " << extra.size() << " words not stored" << firstFew(extra);
  // Cross-multiplying keeps this check in integers: with 250 stored words, moved * 100 <= 250
  // allows at most 2 moved words.
  EXPECT_LE(moved.size() * 100, stored.size() * kMovedPercent)
      << doc << ": " << moved.size() << " of " << stored.size() << " words moved more than " << kMaxMove
      << " pt (x, y offsets in pt)" << firstFew(moved);
}

// The plain fixture names are already valid gtest names, so they are used unchanged.
INSTANTIATE_TEST_SUITE_P(Fixtures, PositionTest,
                         testing::Values("headers", "hungarian", "landscape", "lists", "nested", "paragraphs",
                                         "table", "tabs"),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

// RTF that a word processor's export wrote.
INSTANTIATE_TEST_SUITE_P(WordProcessorExport, PositionTest,
                         testing::Values("rtf-real/06-cell-shading-borders", "rtf-real/10-char-effects",
                                         "rtf-real/12-breaks-landscape", "rtf-real/14-merged-cells",
                                         "rtf-real/15-lists", "rtf-real/19-combined-report"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           // Skipping the slash and the three characters after it drops the
                           // directory and the number prefix, and dashes become underscores
                           // because gtest names allow only letters, digits and underscores:
                           // "rtf-real/06-cell-shading-borders" becomes "cell_shading_borders".
                           std::string name = param.param.substr(param.param.find('/') + 4);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// RTF in the form the common desktop word processor saves it (fixtures/wordproc/README.md).
INSTANTIATE_TEST_SUITE_P(WordProcessorIdiom, PositionTest,
                         testing::Values("wordproc/01-letter", "wordproc/02-results-table",
                                         "wordproc/03-headings", "wordproc/04-cambria-body",
                                         "wordproc/05-table-widths", "wordproc/06-indented-tables",
                                         "wordproc/07-fonts", "wordproc/08-indents-tabs",
                                         "wordproc/09-header-footer", "wordproc/10-cell-spacing",
                                         "wordproc/11-wide-table", "wordproc/12-mixed"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           // Same renaming as above: "wordproc/01-letter" becomes "letter".
                           std::string name = param.param.substr(param.param.find('/') + 4);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// Floating objects, footnotes and page borders, written as the common word processor writes them.
INSTANTIATE_TEST_SUITE_P(FloatingObjects, PositionTest,
                         testing::Values("floats/float-none", "floats/float-square", "floats/float-topbottom",
                                         "floats/float-page", "floats/float-header-cell", "floats/textbox",
                                         "floats/footnotes", "floats/page-border", "floats/frames"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           // Here only the directory is dropped: "floats/float-none" becomes
                           // "float_none".
                           std::string name = param.param.substr(param.param.find('/') + 1);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// The same documents as the office suite's RTF export writes them (fixtures/floats-export).
INSTANTIATE_TEST_SUITE_P(FloatingObjectsExported, PositionTest,
                         testing::Values("floats-export/float-none", "floats-export/float-square",
                                         "floats-export/float-topbottom", "floats-export/float-page",
                                         "floats-export/float-header-cell", "floats-export/textbox",
                                         "floats-export/footnotes", "floats-export/page-border",
                                         "floats-export/frames"),
                         [](const testing::TestParamInfo<std::string>& param) {
                           // These names are the same as in FloatingObjects; the different
                           // instantiation prefix keeps the test names apart.
                           std::string name = param.param.substr(param.param.find('/') + 1);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace quillo::engine
