// The document model the reader builds and the layout consumes: page set-up, font
// table and three stories (header, footer, body) of paragraphs and tables. Lengths are
// twips, font sizes half-points, text UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "quillo_engine/display_list.h"

namespace quillo::engine {

// A colour table entry that names no colour ("auto"): the drawing's default applies.
inline constexpr Rgb kAutoColor = 0xFFFFFFFF;

// Characters with a meaning of their own inside paragraph text.
inline constexpr char32_t kTabChar = U'\t';
inline constexpr char32_t kLineBreakChar = U'\n';
inline constexpr char32_t kPageBreakChar = U'\f';

struct FontEntry {
  int number = 0;      // the \fN of the font table
  std::string family;  // UTF-8
  int charset = 1;     // \fcharset; 1 means "default"
};

struct CharFormat {
  int font = 0;  // \f number
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const CharFormat&) const = default;
};

// A picture placed in the text like a large character, in a box of its own size.
// Without data (a format the engine does not draw, or data refused for its size) the
// box stays empty, so that nothing around it moves.
struct InlinePicture {
  std::shared_ptr<const PictureData> data;  // may be null
  int width = 0;                            // twips
  int height = 0;
  // Shares (0 to 1) cut off each edge of the image before it is scaled into the box.
  float cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
  // A shape that text does not wrap around floats: it takes no room on its line and is
  // drawn `left` from the text column's left edge (the paper's, `fromPaperEdge`) and
  // `top` below the top of its paragraph.
  bool floating = false;
  bool fromPaperEdge = false;
  int left = 0, top = 0;
};

struct Run {
  CharFormat format;
  std::string text;                              // UTF-8; empty in a picture's run
  std::shared_ptr<const InlinePicture> picture;  // set for a run that is one picture
};

enum class Alignment { Left, Center, Right, Justify };
enum class TabKind { Left, Center, Right, Decimal };
enum class TabLeader { None, Dots, Underline, Hyphens };

struct TabStop {
  int position = 0;  // from the left edge of the text column
  TabKind kind = TabKind::Left;
  TabLeader leader = TabLeader::None;
};

struct ParaFormat {
  Alignment alignment = Alignment::Left;
  int leftIndent = 0;
  int rightIndent = 0;
  int firstIndent = 0;  // relative to the left indent
  int spaceBefore = 0;
  int spaceAfter = 0;
  bool keep = false;
  bool keepNext = false;
  // At least two lines of a paragraph stay together at the bottom and the top of a
  // page; on unless a paragraph says \nowidctlpar.
  bool widowControl = true;
  std::vector<TabStop> tabs;
};

struct Paragraph {
  ParaFormat format;
  std::vector<Run> runs;
  CharFormat markFormat;  // format of the paragraph mark: height of an empty line
};

struct Block;

struct Border {
  int width = 0;  // 0 means no border
};

struct CellDef {
  int right = 0;  // \cellx
  Border left, top, rightBorder, bottom;
};

enum class RowAlignment { Left, Center, Right };

struct RowDef {
  int gap = 0;   // \trgaph: inset of the text on each side of a cell
  int left = 0;  // \trleft
  RowAlignment alignment = RowAlignment::Left;
  bool keep = false;
  int minHeight = 0;  // \trrh, positive values
  std::vector<CellDef> cells;
};

struct Cell {
  std::vector<Block> blocks;
};

struct Row {
  std::shared_ptr<const RowDef> def;  // never null; rows of one definition share it
  std::vector<Cell> cells;
};

struct Table {
  std::vector<Row> rows;
};

// One item of a story: a paragraph or a table.
struct Block {
  std::unique_ptr<Paragraph> paragraph;
  std::unique_ptr<Table> table;
};

struct PageSetup {
  int paperWidth = 12240;
  int paperHeight = 15840;
  int marginLeft = 1800;
  int marginRight = 1800;
  int marginTop = 1440;
  int marginBottom = 1440;
  int headerY = 720;
  int footerY = 720;
  bool landscape = false;
  int defaultTab = 720;
};

struct Document {
  PageSetup page;
  std::vector<FontEntry> fonts;
  std::vector<Rgb> colors;  // \colortbl in order; kAutoColor for an entry without components
  int defaultFont = 0;
  int language = 1033;  // \deflang: chooses the decimal separator of decimal tabs
  std::vector<Block> header;
  std::vector<Block> footer;
  std::vector<Block> body;
  // What the reader left out and a user should hear of (a picture too large to keep).
  std::vector<std::string> notes;

  const FontEntry* font(int number) const;
  // Entry `index` of the colour table; `fallback` for auto and for an index out of range.
  Rgb color(int index, Rgb fallback) const;
};

}  // namespace quillo::engine
