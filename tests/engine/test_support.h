// Helpers shared by the engine tests: laying out RTF and reading back what a page shows.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/font_book.h"
#include "layout/display_list.h"

namespace quillo::engine::test {

// How long a test waits for a child process (quillo-render, pdftotext): one that hangs fails
// its test instead of holding up the whole run.
inline constexpr int kChildLimitMs = 120000;

// One line of text as drawn: baseline, left edge of its first glyph, right edge of its
// last glyph and the characters (UTF-8).
struct DrawnLine {
  float y = 0;
  float left = 0;
  float right = 0;
  std::string text;
};

struct Laid {
  FontBook fonts;
  std::vector<DisplayPage> pages;
};

// Reads and lays out an RTF text.
void layOut(std::string_view rtf, Laid& out);
// Tests look at each page's whole drawing: the parts it shares with other pages (a header
// laid out once), those laid out when it is drawn and what stands in front of its text are
// copied into its own content.
void flattenShared(std::vector<DisplayPage>& pages);

// The lines of a page, top to bottom; glyphs of one baseline joined left to right, a
// blank wherever a gap is as wide as a space.
std::vector<DrawnLine> drawnLines(Laid& laid, int page);

// Whether a line of the page reads `text` (as drawnLines gives it).
bool pageHas(Laid& laid, int page, const std::string& text);

// A minimal RTF document: Arial 10 pt on a 10000 x 10000 twip page with 1000 margins.
std::string document(std::string_view body, std::string_view setup = "");

std::string readFile(const std::string& path);

// A word where a stored table places it: page, x and y in points.
struct PlacedWord {
  int page = 0;
  double x = 0;
  double y = 0;
  std::string text;
};

// The fixtures' word tables: a line of column names, then "page TAB x TAB y TAB word" a line.
std::vector<PlacedWord> readPlacedWords(const std::string& path);

// What a child process (quillo-render, pdftotext, pdfinfo) writes on standard output, once
// it has ended or kChildLimitMs have passed.
QString run(const QString& program, const QStringList& args);

// The words of a page as the reference layouts count them: whitespace tokens holding a letter,
// digit or underscore, stripped of leading non-word characters and of trailing ones other than
// ". , :"; sorted, since order within a page does not count.
std::vector<std::string> pageWords(const QString& text);

}  // namespace quillo::engine::test
