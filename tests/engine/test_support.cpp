#include "test_support.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "layout/layout.h"
#include "rtf/rtf_reader.h"

namespace quillo::engine::test {
namespace {

constexpr float kWordGap = 15;  // twips; narrower than any space of the test fonts

}  // namespace

void flattenShared(std::vector<DisplayPage>& pages) {
  for (DisplayPage& page : pages) {
    Fragment flat;
    page.forEachPart([&](const Fragment& part, float dx, float dy) { flat.append(part, dx, dy); });
    if (flat.front) {  // what stands in front of the text, as part of the whole
      Fragment front = std::move(*flat.front);
      flat.front.reset();
      flat.append(std::move(front), 0, 0);
    }
    page.content = std::move(flat);
    page.shared.clear();
    page.late.clear();
    page.stories.reset();
  }
}

void layOut(std::string_view rtf, Laid& out) {
  const Document doc = readRtf(rtf);
  out.pages = layoutDocument(doc, out.fonts);
  flattenShared(out.pages);
}

std::vector<DrawnLine> drawnLines(Laid& laid, int page) {
  struct Glyph {
    float x;
    float advance;
    char32_t c;
  };
  std::map<float, std::vector<Glyph>> byBaseline;
  const DisplayPage& p = laid.pages.at(static_cast<std::size_t>(page));
  for (const GlyphRunItem& run : p.content.glyphRuns) {
    const double scale = run.size / laid.fonts.metrics(run.face).unitsPerEm;
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
      char32_t found = U'?';
      for (char32_t c = 0x20; c < 0x2800; ++c) {
        if (laid.fonts.glyph(run.face, c) == run.glyphs[i]) {
          found = c;
          break;
        }
      }
      const auto advance = static_cast<float>(laid.fonts.advance(run.face, found) * scale);
      byBaseline[run.y].push_back(Glyph{run.xs[i], advance, found});
    }
  }
  std::vector<DrawnLine> lines;
  for (auto& [y, glyphs] : byBaseline) {
    std::sort(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.x < b.x; });
    DrawnLine line{y, glyphs.front().x, 0, {}};
    std::u32string text;
    float end = glyphs.front().x;
    for (const Glyph& g : glyphs) {
      if (g.x - end > kWordGap) text += U' ';  // spaces are drawn as gaps
      text += g.c;
      end = g.x + g.advance;
      line.right = end;
    }
    line.text = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
    lines.push_back(line);
  }
  return lines;
}

std::string document(std::string_view body, std::string_view setup) {
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}"
      "{\\f1\\fnil\\fcharset2 Wingdings;}{\\f2\\froman\\fcharset238 Times New Roman;}}"
      "\\paperw10000\\paperh10000\\margl1000\\margr1000\\margt1000\\margb1000";
  rtf += setup;
  rtf += "\\plain\\f0\\fs20 ";
  rtf += body;
  rtf += "}";
  return rtf;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<PlacedWord> readPlacedWords(const std::string& path) {
  std::istringstream in(readFile(path));
  std::vector<PlacedWord> words;
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    PlacedWord w;
    std::string x, y;
    std::getline(fields >> w.page >> std::ws, x, '\t');
    std::getline(fields, y, '\t');
    std::getline(fields, w.text);
    w.x = std::stod(x);
    w.y = std::stod(y);
    words.push_back(w);
  }
  return words;
}

QString run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(kChildLimitMs);
  return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<std::string> pageWords(const QString& text) {
  const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c.isMark(); };
  std::vector<std::string> words;
  for (const QString& token : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
    qsizetype from = 0, to = token.size();
    while (from < to && !isWordChar(token[from])) ++from;
    while (to > from && !isWordChar(token[to - 1]) && !QString(".,:").contains(token[to - 1])) --to;
    if (to > from) words.push_back(token.mid(from, to - from).toStdString());
  }
  std::sort(words.begin(), words.end());
  return words;
}

bool pageHas(Laid& laid, int page, const std::string& text) {
  for (const auto& line : drawnLines(laid, page))
    if (line.text == text) return true;
  return false;
}

}  // namespace quillo::engine::test
