// Renders the reference documents with quillo-render and compares the words on every
// page with the reference layout: words are whitespace tokens holding a letter, digit or
// underscore, stripped of leading non-word and trailing non-word characters other than
// ". , :"; order within a page does not count.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "reference_json.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using Words = std::vector<std::string>;

using test::pageWords;
using test::run;

int pdfPages(const QString& pdf) {
  const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {pdf}));
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

std::vector<Words> pdfWords(const QString& pdf) {
  std::vector<Words> pages;
  const int count = pdfPages(pdf);
  for (int page = 1; page <= count; ++page) {
    const QString n = QString::number(page);
    pages.push_back(pageWords(run("pdftotext", {"-f", n, "-l", n, "-enc", "UTF-8", pdf, "-"})));
  }
  return pages;
}

// A set of documents with the reference layout of each: `folder` under the fixtures holds
// DOC.rtf and reference.json; at least `minSamePercent` of all pages must hold the reference's
// words, and every document must have the reference's page count.
struct Sample {
  const char* folder;
  std::size_t documents;
  int minSamePercent;
};

void PrintTo(const Sample& sample, std::ostream* out) { *out << sample.folder; }

class FidelityTest : public testing::TestWithParam<Sample> {};

TEST_P(FidelityTest, PagesHoldTheWordsOfTheReferenceLayout) {
  const Sample sample = GetParam();
  const std::string fixtures = std::string(ENGINE_FIXTURES) + "/" + sample.folder;
  const auto reference = test::readReference(fixtures + "/reference.json");
  ASSERT_EQ(reference.size(), sample.documents);
  QTemporaryDir out;
  int pages = 0, samePages = 0;
  for (const auto& [name, expected] : reference) {
    const QString pdf = out.filePath(QString::fromStdString(name) + ".pdf");
    QProcess render;
    render.start(QUILLO_RENDER, {QString::fromStdString(fixtures + "/" + name + ".rtf"), "--pdf", pdf});
    ASSERT_TRUE(render.waitForFinished(test::kChildLimitMs)) << name;
    ASSERT_EQ(render.exitCode(), 0) << name;
    const std::vector<Words> got = pdfWords(pdf);
    EXPECT_EQ(got.size(), expected.size()) << name << ": page count";
    for (std::size_t i = 0; i < expected.size(); ++i) {
      std::vector<std::string> want = expected[i];
      std::sort(want.begin(), want.end());
      const bool same = i < got.size() && got[i] == want;
      samePages += same ? 1 : 0;
      ++pages;
      if (!same) std::printf("%s page %zu differs from the reference\n", name.c_str(), i + 1);
    }
  }
  EXPECT_GE(samePages * 100, pages * sample.minSamePercent)
      << samePages << " of " << pages << " pages hold the reference words";
}

// Our conversion's own RTF, and RTF that a word processor's export wrote.
INSTANTIATE_TEST_SUITE_P(Samples, FidelityTest,
                         testing::Values(Sample{".", 8, 95}, Sample{"rtf-real", 6, 80}),
                         [](const testing::TestParamInfo<Sample>& param) {
                           return std::string(param.param.folder) == "." ? std::string("OurConversion")
                                                                         : std::string("WordProcessorExport");
                         });

}  // namespace
}  // namespace quillo::engine
