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

#include "document/color.h"
#include "document/floating.h"
#include "document/picture.h"

namespace quillo::engine {

// Characters with a meaning of their own inside paragraph text.
inline constexpr char32_t kTabChar = U'\t';
inline constexpr char32_t kLineBreakChar = U'\n';
inline constexpr char32_t kPageBreakChar = U'\f';
inline constexpr char32_t kColumnBreakChar = U'\v';
// A place a word may break, drawn as a hyphen only where the line does break.
inline constexpr char32_t kSoftHyphen = U'\u00AD';
// A hyphen the line never breaks after.
inline constexpr char32_t kNonBreakingHyphen = U'\u2011';

// A field whose result the layout computes: the page a text is printed on, the pages of
// the document or of its section.
// NoteMark: the number of the footnote or endnote CharFormat::note names.
enum class FieldKind : uint8_t { None, Page, NumPages, SectionPages, NoteMark };

// How a page-number field writes its number. The placeholder character of a field's run
// names it: '#' for the section's format, '1', 'I', 'i', 'A' or 'a' for a format of its own.
// Chicago: the note symbols *, †, ‡, §, then doubled, tripled ...
enum class NumberFormat : uint8_t { Decimal, UpperRoman, LowerRoman, UpperLetter, LowerLetter, Chicago };

// \fnil, \froman, \fswiss, \fmodern, \fscript, \fdecor, \ftech, \fbidi
enum class FontClass { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };

struct FontEntry {
  int number = 0;      // the \fN of the font table
  std::string family;  // UTF-8
  int charset = 1;     // \fcharset; 1 means "default"
  FontClass fontClass = FontClass::Nil;
  int pitch = 0;          // \fprq: 0 default, 1 fixed, 2 variable
  std::string altFamily;  // \falt: the family to use where `family` is missing
  std::string panose;     // \panose: ten bytes as twenty hex digits
};

// Unscoped so that a format's underline still reads as "underlined or not".
enum Underline : uint8_t {
  kUnderlineNone,
  kUnderlineSingle,
  kUnderlineWords,  // not under spaces
  kUnderlineDouble,
  kUnderlineDotted,
  kUnderlineDashed,
  kUnderlineThick,
};
enum class Strike : uint8_t { None, Single, Double };
enum class Caps : uint8_t { None, All, Small };
enum class Script : uint8_t { Normal, Super, Sub };

struct CharFormat {
  int font = 0;  // \f number
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  Underline underline = kUnderlineNone;
  Strike strike = Strike::None;
  Caps caps = Caps::None;
  Script script = Script::Normal;
  bool hidden = false;     // \v
  int16_t raise = 0;       // \up, \dn: half-points, negative lowers
  int16_t expand = 0;      // twips of extra space after each character
  int16_t kerning = 0;     // \kerning: pairs are kerned from this size in half-points; 0 never
  int16_t language = 0;    // \lang; 0 for the document's
  Rgb color = kAutoColor;  // of the text and its rules
  Rgb background = kAutoColor;
  // A run of this kind holds one placeholder character that the layout replaces.
  FieldKind field = FieldKind::None;
  int link = 0;  // 1 + index into Document::links; 0 for text that leads nowhere
  int note = 0;  // of a note's mark: 1 + index into Document::footnotes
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
  // Set for an object placed apart from the text (then `data` may be its picture): it
  // takes no room on its line, and its paragraph is what it is anchored to.
  std::shared_ptr<const FloatShape> floating;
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

struct ParaFrame;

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
  // \sl: 0 is single spacing; with lineMultiple, lineSpacing/240 lines; else at least
  // lineSpacing twips, or exactly -lineSpacing twips when negative.
  int lineSpacing = 0;
  bool lineMultiple = false;
  bool pageBreakBefore = false;  // \pagebb
  std::vector<TabStop> tabs;
  std::shared_ptr<const ParaFrame> frame;  // borders and shading; null for none
  int list = 0;                            // \ls: the list override numbering the paragraph; 0 for none
  int listLevel = 0;                       // \ilvl
  int style = 0;                           // \s
  bool hyphenate = true;                   // \hyphpar0 keeps automatic hyphenation out
  bool contextualSpace = false;            // no space between it and a paragraph of its style
};

// \brdrs and the styles drawn like it, \brdrth (twice as thick), \brdrdb (two thin lines
// with a gap as wide as one), \brdrdot, \brdrdash.
enum class BorderStyle : uint8_t { Single, Thick, Double, Dotted, Dashed };

struct Border {
  int width = 0;  // 0 means no border
  BorderStyle style = BorderStyle::Single;
  Rgb color = kBlack;
  int space = 0;       // \brsp: between a paragraph border and the text
  bool named = false;  // the side was named (\clbrdrt ...), if only to say it has none
  // The room the border takes across its line.
  int thickness() const {
    if (width <= 0) return 0;
    if (style == BorderStyle::Thick) return 2 * width;
    if (style == BorderStyle::Double) return 3 * width;
    return width;
  }
  bool operator==(const Border&) const = default;
};

// A colour mix: `percent` hundredths of a percent of the foreground colour over the
// background (\cbpat, \cfpat, \shading and their cell and row forms). Indexes into the
// colour table; -1 where not given.
struct Shading {
  int background = -1;
  int foreground = -1;
  int percent = 0;
  bool operator==(const Shading&) const = default;
};

// A paragraph's borders and shading (\brdrt ... \box, \cbpat, \shading). Paragraphs
// that follow each other with equal frames share one box.
struct ParaFrame {
  Border left, top, right, bottom;
  Border between;  // \brdrbtw: drawn between paragraphs of one box
  Shading shading;
  bool operator==(const ParaFrame&) const = default;
};

struct Paragraph {
  ParaFormat format;
  std::vector<Run> runs;
  // A list paragraph's number or bullet with what follows it (a tab or a space), drawn
  // at the first line's start before the runs.
  std::vector<Run> label;
  // Left: the label starts at the first line's start; Right: it ends there; Center.
  Alignment labelAlignment = Alignment::Left;
  CharFormat markFormat;  // format of the paragraph mark: height of an empty line
};

struct Block;

// Tables nest no deeper than this; the reader folds deeper ones into the deepest level.
inline constexpr int kMaxTableNesting = 16;

enum class VerticalAlignment : uint8_t { Top, Center, Bottom };
enum class CellMerge : uint8_t { None, First, Continued };

// Cell padding per side (twips), kNoPadding where not given.
inline constexpr int kNoPadding = -1;
struct Padding {
  int left = kNoPadding, top = kNoPadding, right = kNoPadding, bottom = kNoPadding;
};

struct CellDef {
  int right = 0;  // \cellx
  Border left, top, rightBorder, bottom;
  Shading shading;  // \clcbpat, \clcfpat, \clshdng
  Padding padding;
  VerticalAlignment valign = VerticalAlignment::Top;
  CellMerge vmerge = CellMerge::None;  // \clvmgf, \clvmrg
  CellMerge hmerge = CellMerge::None;  // \clmgf, \clmrg
};

enum class RowAlignment { Left, Center, Right };

struct RowDef {
  int gap = 0;   // \trgaph: inset of the text on each side of a cell
  int left = 0;  // \trleft
  RowAlignment alignment = RowAlignment::Left;
  bool keep = false;
  int minHeight = 0;         // \trrh: at least this tall, or exactly
  bool exactHeight = false;  // \trrh negative: the row is exactly minHeight tall
  bool header = false;       // \trhdr: repeated at the top of every page the table goes on to
  Shading shading;           // \trcbpat, \trcfpat, \trshdng: for cells without their own
  Padding padding;           // \trpadd*: for cells without their own
  // \trbrdr*: for cells without borders of their own, on the table's outer edges and
  // between cells.
  Border borderLeft, borderTop, borderRight, borderBottom, borderInsideH, borderInsideV;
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

// \pgbrdr*: borders around every page of a section, their space (\brsp) measured from
// the text, or from the paper's edge (\pgbrdropt32).
struct PageBorders {
  Border left, top, right, bottom;
  bool fromEdge = false;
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
  PageBorders borders;
  // The story of each StoryKind, numbered as Document::story takes them; -1 for none. A
  // section that has no story of a kind of its own shares the previous section's.
  std::array<int, kStoryKinds> stories{-1, -1, -1, -1, -1, -1};
};

// A footnote (at the foot of the page where its mark stands) or an endnote (after the
// text), numbered in its own sequence.
struct Footnote {
  std::vector<Block> blocks;
  bool endnote = false;
  int number = 1;
  std::size_t section = 0;  // of its mark: numbering may start again with each section
};

struct Document {
  PageSetup page;
  std::vector<FontEntry> fonts;
  std::vector<Rgb> colors;  // \colortbl in order; kAutoColor for an entry without components
  int defaultFont = 0;
  int language = 1033;     // \deflang: chooses the decimal separator of decimal tabs
  bool hyphenate = false;  // \hyphauto: words are broken where their language's patterns allow
  // \htmautsp: between two paragraphs the larger of the first's space after and the
  // second's space before, not both
  bool collapseParagraphSpace = false;
  std::vector<Block> header;
  std::vector<Block> footer;
  std::vector<Block> body;
  // What the reader left out and a user should hear of (a picture too large to keep).
  std::vector<std::string> notes;
  // Header and footer stories besides `header` and `footer` (the first section's \header
  // and \footer, stories 0 and 1), and the sections of the body in order; a document read
  // from RTF has at least one.
  std::deque<std::vector<Block>> stories;
  std::vector<Section> sections;
  bool facingPages = false;                // \facingp: left and right pages have headers of their own
  FieldKind pageFields = FieldKind::None;  // the most demanding page-number field in the document
  std::vector<std::string> links;          // targets of hyperlinks
  std::deque<Footnote> footnotes;          // in the order of their marks
  // The body's first block of endnote text: after the text, or after each section's.
  std::vector<std::size_t> endnotesAt;
  NumberFormat footnoteFormat = NumberFormat::Decimal;
  NumberFormat endnoteFormat = NumberFormat::LowerRoman;
  bool footnotesBelowText = false;  // \ftntj: under the page's last line, not at its foot

  const FontEntry* font(int number) const;
  // Header or footer story `index` (as Section::stories counts them); null for -1.
  const std::vector<Block>* story(int index) const;
  // Entry `index` of the colour table; `fallback` for auto and for an index out of range.
  Rgb color(int index, Rgb fallback) const;
  // The colour a shading fills with; kAutoColor when it names none.
  Rgb fill(const Shading& shading) const;
};

}  // namespace quillo::engine
