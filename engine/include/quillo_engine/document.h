// The document model the reader builds and the layout consumes: page set-up, font
// table and three stories (header, footer, body) of paragraphs and tables. Lengths are
// twips, font sizes half-points, text UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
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
inline constexpr char32_t kColumnBreakChar = U'\v';

// A field whose result the layout computes: the page a text is printed on, the pages of
// the document or of its section.
enum class FieldKind : uint8_t { None, Page, NumPages, SectionPages };

// How a page-number field writes its number. The placeholder character of a field's run
// names it: '#' for the section's format, '1', 'I', 'i', 'A' or 'a' for a format of its own.
enum class NumberFormat : uint8_t { Decimal, UpperRoman, LowerRoman, UpperLetter, LowerLetter };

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
  // A run of this kind holds one placeholder character that the layout replaces.
  FieldKind field = FieldKind::None;
  int link = 0;  // 1 + index into Document::links; 0 for text that leads nowhere
  bool operator==(const CharFormat&) const = default;
};

struct Run {
  CharFormat format;
  std::string text;  // UTF-8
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
  bool pageBreakBefore = false;  // \pagebb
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

enum class SectionBreak : uint8_t { None, Column, Page, Even, Odd };

struct ColumnDef {
  int width = 0;
  int spaceAfter = 0;  // to the next column
};

struct Columns {
  int count = 1;
  int space = 720;  // between columns of equal width
  bool lineBetween = false;
  std::vector<ColumnDef> defs;  // \colno, \colw, \colsr; used when they give every column a width
};

// Which pages a header or footer story goes on.
enum class StoryKind : uint8_t { Header, HeaderLeft, HeaderFirst, Footer, FooterLeft, FooterFirst, Count };
inline constexpr int kStoryKinds = static_cast<int>(StoryKind::Count);

// The page set-up words a section gives itself; the others come from the document.
enum SectionSetup : uint16_t {
  kSetPaperWidth = 1,
  kSetPaperHeight = 2,
  kSetMarginLeft = 4,
  kSetMarginRight = 8,
  kSetMarginTop = 16,
  kSetMarginBottom = 32,
  kSetHeaderY = 64,
  kSetFooterY = 128,
  kSetLandscape = 256
};

// A part of the body with a page set-up, columns and headers of its own.
struct Section {
  std::size_t firstBlock = 0;  // into Document::body; the section runs to the next one's
  PageSetup page;              // complete once read: what the section does not set comes from Document::page
  uint16_t setup = 0;          // SectionSetup bits: what the section set itself
  SectionBreak start = SectionBreak::Page;
  bool titlePage = false;
  bool restartNumbers = false;
  int firstNumber = 1;  // \pgnstarts
  NumberFormat numberFormat = NumberFormat::Decimal;
  Columns columns;
  // The story of each StoryKind, numbered as Document::story takes them; -1 for none. A
  // section that has no story of a kind of its own shares the previous section's.
  std::array<int, kStoryKinds> stories{-1, -1, -1, -1, -1, -1};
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
  // Header and footer stories besides `header` and `footer` (the first section's \header
  // and \footer, stories 0 and 1), and the sections of the body in order; a document read
  // from RTF has at least one.
  std::deque<std::vector<Block>> stories;
  std::vector<Section> sections;
  bool facingPages = false;                // \facingp: left and right pages have headers of their own
  FieldKind pageFields = FieldKind::None;  // the most demanding page-number field in the document
  std::vector<std::string> links;          // targets of hyperlinks

  const FontEntry* font(int number) const;
  // Header or footer story `index` (as Section::stories counts them); null for -1.
  const std::vector<Block>* story(int index) const;
  // Entry `index` of the colour table; `fallback` for auto and for an index out of range.
  Rgb color(int index, Rgb fallback) const;
};

}  // namespace quillo::engine
