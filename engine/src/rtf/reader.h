// The reader of RTF: one class whose handlers of each group of destinations and words
// live in the file named for them (reader_tables.cpp, reader_styles.cpp, ...).
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/utf8.h"
#include "rtf/codepages.h"
#include "rtf/frames.h"
#include "rtf/lists.h"
#include "rtf/notes.h"
#include "rtf/picture_reader.h"
#include "rtf/sections_fields.h"
#include "rtf/shapes.h"
#include "rtf/story_builder.h"
#include "rtf/style_sheet.h"
#include "rtf/symbol_fonts.h"
#include "rtf/tokenizer.h"

namespace quillo::engine {

// A shape's instructions are read only for its picture: the name of each property
// (ShapeName) and the value of a picture property (ShapeValue). Of an embedded object
// only its result is read, the picture that shows it.
enum class Destination {
  Text,
  FontTable,
  FontAlt,
  FontPanose,
  ColorTable,
  StyleSheet,
  StyleEntry,
  NestTableProps,
  ListTable,
  LevelText,
  LevelNumbers,
  ListOverrideTable,
  ListText,
  Skip,
  Picture,
  Object,
  ShapeInstance,
  ShapeChild,  // a shape of a group, outside its instructions
  ShapeName,
  ShapeValue,
  FieldInstruction,
  PageFieldResult
};
// Whose border the \brdr* words describe: a cell's, the row's (\trbrdr*) or the
// paragraph's.
enum class BorderSide {
  None,
  Left,
  Top,
  Right,
  Bottom,
  RowLeft,
  RowTop,
  RowRight,
  RowBottom,
  RowInsideH,
  RowInsideV,
  ParaLeft,
  ParaTop,
  ParaRight,
  ParaBottom,
  ParaBox,
  ParaBetween,
  PageLeft,
  PageTop,
  PageRight,
  PageBottom
};

// Limits that keep absurd parameters from overflowing the layout arithmetic.
inline constexpr int kMaxLength = 1'000'000;  // twips, about 17.6 metres
inline constexpr int kMaxHalfPoints = 3276;
inline constexpr std::size_t kMaxFonts = 1000;
inline constexpr std::size_t kMaxKnownWords = 4096;  // distinct control words whose handler is kept
inline constexpr std::size_t kMaxColors = 4096;
inline constexpr std::size_t kMaxCells = 10000;
inline constexpr std::size_t kMaxTabStops = 64;      // as many as Word keeps per paragraph
inline constexpr std::size_t kMaxGroupDepth = 1024;  // bounds the memory of the group stack
inline constexpr int kMaxExpand = 2000;              // twips of letter spacing
inline constexpr int kMaxRaise = 3276;               // half-points
inline constexpr std::size_t kMaxListText = 256;     // characters of a \listtext label
inline constexpr int kMaxListNumber = 0x7FFF;        // \ls, as Word numbers list overrides
inline constexpr std::size_t kMaxStories = 1000;     // header and footer stories
inline constexpr std::size_t kMaxSections = 10000;
inline constexpr std::size_t kMaxColumns = 64;
inline constexpr std::size_t kMaxLinks = 10000;
inline constexpr std::size_t kMaxNotes = 100000;
inline constexpr std::size_t kMaxInstruction =
    2048;  // bytes of a field instruction, a link target's included

inline int clampLength(int32_t value) { return std::clamp<int32_t>(value, -kMaxLength, kMaxLength); }

enum class FontRange : uint8_t { None, Low, High, DoubleByte };

struct GroupState {
  Destination destination = Destination::Text;
  std::size_t story = 0;  // index into the reader's story builders; 0 is the body
  int field = 0;          // the field whose group this is, numbered from 1
  int note = 0;           // the footnote whose text this is, numbered from 1
  CharFormat chr;
  ParaFormat para;
  bool inTable = false;
  int nesting = 0;  // \itap
  int style = -1;   // the paragraph's \s; -1 before any
  // Character shading: \chshdng (hundredths of a percent) of \chcfpat over \chcbpat.
  int charShading = 0;
  Rgb charPattern = kAutoColor;
  Rgb charFill = kAutoColor;
  int unicodeSkip = 1;
  bool leftIndentSet = false;  // a list level's indents apply where the paragraph sets none
  bool firstIndentSet = false;
  // The character range \af names (\loch, \hich, \dbch; none after \rtlch and \ltrch,
  // where it names the right-to-left text's font), and the faces of the high-ANSI and
  // double-byte ranges; -1 where they are drawn in the run's font.
  FontRange fontRange = FontRange::None;
  int highFont = -1;
  int doubleByteFont = -1;
};

class RtfReader {
 public:
  explicit RtfReader(Document& doc);
  void read(std::string_view rtf);

 private:
  GroupState& state() { return stack_.back(); }
  StoryBuilder& story() { return *builders_[state().story]; }
  Section& section() { return doc_.sections.back(); }

  void handle(const Token& token);
  void closeGroup();
  void byte(unsigned char b);
  char32_t decode(unsigned char b);
  void character(char32_t c);

  // A character of a list label as written (\listtext, \pntext) or of a level's text.
  void otherCharacter(char32_t c);

  // The character a page-number field's result is replaced with in the layout; a run of
  // its own, so that the format it carries is the result's.
  void placeholder(const CharFormat& format, char c);
  void fontNameByte(unsigned char b);
  void controlSymbol(char symbol);
  void controlWord(const Token& token, bool starred);

  // The handlers of words in text, in the order they are asked.
  enum class Handler : uint8_t {
    Destination,
    Document,
    Style,
    Character,
    Paragraph,
    Table,
    Border,
    Section,
    Field,
    Special
  };

  // Gives the word to one handler; true when it takes it.
  bool offer(Handler handler, std::string_view w, int p, bool has);

  // Whether a handler takes a word depends on the word alone, so the handler of each word is
  // found once: a long document repeats a few dozen words millions of times, and asking
  // every handler in turn compares each of them with a hundred names.
  void textWord(std::string_view w, int p, bool has);
  Destination starredDestination(std::string_view w) const;

  // Words of the list tables; false for a word of the text.
  bool listWord(const Token& token);
  bool destinationWord(std::string_view w);

  // A picture read in the text, or as the picture property of a shape.
  void beginPicture(bool inShape);
  void endPicture(const GroupState& closing);
  void placePicture(std::size_t story, std::shared_ptr<const InlinePicture> picture);

  // A shape: placed in the text where it is anchored, apart from the lines.
  void endShape(const GroupState& closing);
  // A group's shape is read: it joins the group.
  void endGroupShape();

  // Words of a shape's instructions: its box, its properties' names and values, its text.
  void shapeWord(const Token& token);

  // A footnote's text goes into a story of its own; no note inside a note or a header.
  void enterNote();

  // \chftn: a note's number, in the text (of the note that follows) or in the note itself.
  void noteMark();

  // A header or footer group belongs to the section being read; a second one of the same
  // kind replaces the first.
  void enterStory(StoryKind kind);
  void fontTableWord(const Token& token);

  // Components arrive as \red, \green and \blue words; an entry that gives none is auto.
  void colorTableWord(const Token& token);
  void endColor();
  bool documentWord(std::string_view w, int p, bool has);
  void setSectionPage(int& field, SectionSetup bit, int value);
  bool sectionWord(std::string_view w, int p, bool has);

  // \sect: the body's pending paragraph and open tables end with the section; words that
  // follow describe the next section, which starts as a copy of this one.
  void endSection();
  bool fieldWord(std::string_view w);
  void fieldInstruction();

  // What the field's result shows: a page number computed by the layout, or the stored
  // result (for a hyperlink, leading to its target).
  void fieldResult();
  bool characterWord(std::string_view w, int p, bool has);
  bool underlineWord(std::string_view kind, bool on);
  void charShading(std::string_view w, int p);
  bool effectWord(std::string_view w, int p, bool has);
  bool fontRangeWord(std::string_view w, int p);
  const CharFormat& rangeFormat(char32_t c, CharFormat& ranged) const;

  // An entry's words are kept for resolving once the whole sheet is known; an entry
  // that names no style is the Normal paragraph style.
  void beginStyle();
  void styleEntryWord(const Token& token, bool starred);
  void resolveStyles();

  // \s gives the paragraph its style's formats, to which the words after it add;
  // \cs and \yts add the fields their style sets.
  bool styleWord(std::string_view w, int p);
  bool paragraphWord(std::string_view w, int p);
  void addTab(int position);
  void resetPendingTab();
  int paragraphLevel() const;
  std::shared_ptr<RowDef>& rowDefSlot(int level);

  // The definition being written for a level. Rows already read share the previous
  // definition; it is copied only when changed after that.
  RowDef& rowDef(int level);
  bool tableWord(std::string_view w, int p);

  // Padding words give a value and a unit (\clpadf*, \trpaddf*: 3 for twips, 0 for
  // "ignore the value") in either order; a value without a unit counts as twips.
  struct PendingPadding {
    std::array<int, 4> value{0, 0, 0, 0};  // left, top, right, bottom
    std::array<int, 4> unit{-1, -1, -1, -1};
    std::array<bool, 4> given{false, false, false, false};

    int side(std::size_t i) const {
      if (!given[i] || unit[i] == 0) return kNoPadding;
      return value[i];
    }
    Padding resolve() const { return Padding{side(0), side(1), side(2), side(3)}; }
  };

  static int paddingSide(std::string_view w, std::string_view prefix, bool swapped);

  static bool paddingWord(std::string_view w, int p, PendingPadding& pending, std::string_view valueWord,
                          std::string_view unitWord, bool swapped);

  // Word writes a cell's top padding as \clpadl and its left padding as \clpadt, and
  // reads them so; the word processors that exchange RTF with it do the same.
  bool cellPaddingWord(std::string_view w, int p);
  bool rowPaddingWord(std::string_view w, int p);

  // \brdr* words: which border they describe, then its style, width, colour and space.
  bool borderWord(std::string_view w, int p);

  template <typename Edit>
  void editFrame(Edit edit);

  // Applies `edit` to the border (or, for \box, the borders) the last side word named.
  template <typename Edit>
  void editBorders(Edit edit);
  void specialWord(std::string_view w, int p, bool has);
  void unicode(int32_t value);
  void capturePara();

  // The label of a list paragraph: computed from the list table where the paragraph's
  // list is defined there, else the text the writer put in \listtext or \pntext.
  void labelParagraph();
  void endParagraph();
  void anchorLastFrames();
  void endCell(int level);
  void endRow(int level);

  // Heterogeneous lookup: a word is looked up without making a string of it.
  struct WordHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view w) const { return std::hash<std::string_view>{}(w); }
  };
  std::unordered_map<std::string, Handler, WordHash, std::equal_to<>> handlers_;
  Document& doc_;
  ListTable lists_;
  std::vector<Run> listText_;  // of the paragraph being read
  std::size_t listTextSize_ = 0;
  StyleSheet styles_;
  Style style_;             // the style sheet entry being read
  bool replaying_ = false;  // applying a style entry's words
  // The body's builder and one for each header or footer group open; a group's builder
  // goes when the group closes.
  std::vector<std::unique_ptr<StoryBuilder>> builders_;
  std::vector<GroupState> stack_;
  std::array<std::array<std::shared_ptr<RowDef>, kMaxTableNesting + 1>, 2> rowDefs_{};  // body, header
  int defLevel_ = 1;
  BorderSide side_ = BorderSide::None;
  CellDef cellDef_;
  PendingPadding cellPadding_;
  PendingPadding rowPadding_;
  TabKind tabKind_ = TabKind::Left;
  TabLeader tabLeader_ = TabLeader::None;
  int fontIndex_ = -1;
  Rgb color_ = kAutoColor;
  int cachedFont_ = -1;
  int cachedCodePage_ = 0;
  int cachedFontCodePage_ = 1252;
  SymbolFont cachedSymbol_ = SymbolFont::None;
  int codePage_ = 1252;
  int skipCount_ = 0;
  PictureReader picture_;
  bool pictureInShape_ = false;
  ShapeReader shapes_;
  std::vector<ShapeReader> groupShapes_;  // the groups whose shape shapes_ reads, innermost last
  FrameReader frames_;
  NoteStarts noteStarts_;
  std::size_t sharedDepth_ = 0;
  bool starPending_ = false;
  int columnNumber_ = 1;  // \colno: the column \colw and \colsr describe
  int fieldCount_ = 0;
  std::string instruction_;  // of the field fieldCount_
  bool fieldShown_ = true;   // the page-number field being read has placed its placeholder
  char placeholder_ = '#';   // and which one
};

}  // namespace quillo::engine
