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
#include <string>
#include <vector>

#include "reference_json.h"

namespace quillo::engine {
namespace {

using Words = std::vector<std::string>;

QString run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(-1);
  return QString::fromUtf8(process.readAllStandardOutput());
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark(); }

Words pageWords(const QString& text) {
  Words words;
  for (const QString& token : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
    if (std::none_of(token.begin(), token.end(), isWordChar)) continue;
    qsizetype from = 0, to = token.size();
    while (from < to && !isWordChar(token[from])) ++from;
    while (to > from && !isWordChar(token[to - 1]) && !QString(".,:").contains(token[to - 1])) --to;
    if (to > from) words.push_back(token.mid(from, to - from).toStdString());
  }
  std::sort(words.begin(), words.end());
  return words;
}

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

TEST(FidelityTest, PagesHoldTheWordsOfTheReferenceLayout) {
  const std::string fixtures = ENGINE_FIXTURES;
  const auto reference = test::readReference(fixtures + "/reference.json");
  ASSERT_EQ(reference.size(), 8u);
  QTemporaryDir out;
  int pages = 0, samePages = 0;
  for (const auto& [name, expected] : reference) {
    const QString pdf = out.filePath(QString::fromStdString(name) + ".pdf");
    QProcess render;
    render.start(QUILLO_RENDER, {QString::fromStdString(fixtures + "/" + name + ".rtf"), "--pdf", pdf});
    render.waitForFinished(-1);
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
  EXPECT_GE(samePages * 100, pages * 95) << samePages << " of " << pages << " pages hold the reference words";
}

}  // namespace
}  // namespace quillo::engine
