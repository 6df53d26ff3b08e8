#include "rtf/rtf_reader.h"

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
namespace {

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
constexpr int kMaxLength = 1'000'000;  // twips, about 17.6 metres
constexpr int kMaxHalfPoints = 3276;
constexpr std::size_t kMaxFonts = 1000;
constexpr std::size_t kMaxKnownWords = 4096;  // distinct control words whose handler is kept
constexpr std::size_t kMaxColors = 4096;
constexpr std::size_t kMaxCells = 10000;
constexpr std::size_t kMaxTabStops = 64;      // as many as Word keeps per paragraph
constexpr std::size_t kMaxGroupDepth = 1024;  // bounds the memory of the group stack
constexpr int kMaxExpand = 2000;              // twips of letter spacing
constexpr int kMaxRaise = 3276;               // half-points
constexpr std::size_t kMaxListText = 256;     // characters of a \listtext label
constexpr int kMaxListNumber = 0x7FFF;        // \ls, as Word numbers list overrides
constexpr std::size_t kMaxStories = 1000;     // header and footer stories
constexpr std::size_t kMaxSections = 10000;
constexpr std::size_t kMaxColumns = 64;
constexpr std::size_t kMaxLinks = 10000;
constexpr std::size_t kMaxNotes = 100000;
constexpr std::size_t kMaxInstruction = 2048;  // bytes of a field instruction, a link target's included

int clampLength(int32_t value) { return std::clamp<int32_t>(value, -kMaxLength, kMaxLength); }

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
};

bool isSkippedDestination(std::string_view word) {
  // The destinations read elsewhere (the style sheet, pictures, list tables, every header
  // and footer) are taken before this list is asked.
  static constexpr std::string_view kSkipped[] = {"info",
                                                  "fldinst",
                                                  "rsidtbl",
                                                  "generator",
                                                  "xmlnstbl",
                                                  "themedata",
                                                  "colorschememapping",
                                                  "latentstyles",
                                                  "datastore",
                                                  "filetbl",
                                                  "revtbl",
                                                  "nonesttables",
                                                  "bkmkstart",
                                                  "bkmkend",
                                                  "annotation",
                                                  "shppict",
                                                  "nonshppict",
                                                  "pgdsctbl",
                                                  "pntxta",
                                                  "pntxtb",
                                                  "comment",
                                                  "template",
                                                  "userprops",
                                                  "docvar"};
  return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

class Reader {
 public:
  explicit Reader(Document& doc) : doc_(doc) {
    builders_.push_back(std::make_unique<StoryBuilder>(doc.body));
    doc_.sections.emplace_back();
    stack_.emplace_back();
  }

  void read(std::string_view rtf) {
    Tokenizer tokenizer(rtf);
    for (Token token = tokenizer.next(); token.kind != TokenKind::End; token = tokenizer.next())
      handle(token);
    for (std::size_t i = builders_.size(); i-- > 1;)
      if (builders_[i]) builders_[i]->finish(true);
    builders_[0]->finish();
    finishNotes(doc_, noteStarts_);
    finishSections(doc_);
  }

 private:
  GroupState& state() { return stack_.back(); }
  StoryBuilder& story() { return *builders_[state().story]; }
  Section& section() { return doc_.sections.back(); }

  void handle(const Token& token) {
    const bool wasStar = starPending_;
    starPending_ = false;
    switch (token.kind) {
      case TokenKind::GroupOpen:
        skipCount_ = 0;
        if (stack_.size() < kMaxGroupDepth) {
          stack_.push_back(stack_.back());
          if (state().destination == Destination::StyleSheet) beginStyle();
        } else {
          ++sharedDepth_;  // deeper groups share the deepest state
        }
        break;
      case TokenKind::GroupClose:
        closeGroup();
        break;
      case TokenKind::ControlWord:
        controlWord(token, wasStar);
        break;
      case TokenKind::ControlSymbol:
        controlSymbol(token.symbol);
        break;
      case TokenKind::HexByte:
        byte(token.byte);
        break;
      case TokenKind::Text:
        if (state().destination == Destination::Picture) {
          picture_.hex(token.word);
        } else {
          for (char c : token.word) byte(static_cast<unsigned char>(c));
        }
        break;
      case TokenKind::Binary:
        if (state().destination == Destination::Picture) picture_.binary(token.word);
        break;
      case TokenKind::End:
        break;
    }
  }

  void closeGroup() {
    skipCount_ = 0;
    if (sharedDepth_ > 0) {
      --sharedDepth_;
      return;
    }
    if (stack_.size() <= 1) return;  // an unbalanced brace closes nothing
    const GroupState closing = stack_.back();
    stack_.pop_back();
    if (closing.destination == Destination::FontTable && state().destination != Destination::FontTable)
      fontIndex_ = -1;
    if (closing.destination == Destination::StyleEntry && state().destination == Destination::StyleSheet)
      styles_.add(std::move(style_));
    if (closing.destination == Destination::StyleSheet && state().destination != Destination::StyleSheet)
      resolveStyles();
    if (closing.destination == Destination::ListTable && state().destination != Destination::ListTable) {
      lists_.finish(doc_, codePage_);
      cachedFont_ = -1;
    }
    if (closing.destination == Destination::Picture && state().destination != Destination::Picture)
      endPicture(closing);
    if (closing.destination == Destination::ShapeInstance &&
        state().destination != Destination::ShapeInstance)
      endShape(closing);
    if (closing.destination == Destination::PageFieldResult &&
        state().destination != Destination::PageFieldResult && !fieldShown_) {
      fieldShown_ = true;  // an empty result still shows the number, in the result's format
      if (state().destination == Destination::Text) placeholder(closing.chr, placeholder_);
    }
    if (closing.story != state().story && builders_[closing.story]) {
      StoryBuilder& builder = *builders_[closing.story];
      builder.paragraph().format = closing.para;
      builder.paragraph().markFormat = closing.chr;
      builder.finish(true);
      builders_[closing.story].reset();
      if (closing.story + 1 == builders_.size()) builders_.pop_back();
      listText_.clear();  // a header's label stays in the header
      listTextSize_ = 0;
    }
  }

  // --- text ---------------------------------------------------------------

  void byte(unsigned char b) {
    if (skipCount_ > 0) {
      --skipCount_;
      return;
    }
    switch (state().destination) {
      case Destination::Text:
        character(decode(b));
        break;
      case Destination::FontTable:
        fontNameByte(b);
        break;
      case Destination::ColorTable:
        if (b == ';') endColor();
        break;
      case Destination::FontAlt:
        if (fontIndex_ >= 0 && b != ';') {
          std::string& alt = doc_.fonts[static_cast<std::size_t>(fontIndex_)].altFamily;
          if (alt.size() < 256) appendUtf8(alt, decodeByte(codePage_, b));
        }
        break;
      case Destination::FontPanose:
        if (fontIndex_ >= 0 && std::isxdigit(b) != 0) {
          std::string& panose = doc_.fonts[static_cast<std::size_t>(fontIndex_)].panose;
          if (panose.size() < 20) panose.push_back(static_cast<char>(b));
        }
        break;
      case Destination::LevelText:
        lists_.levelTextByte(b);
        break;
      case Destination::LevelNumbers:
        lists_.levelNumbersByte(b);
        break;
      case Destination::ListText:
        character(decode(b));
        break;
      case Destination::ShapeName:
        shapes_.nameByte(b);
        break;
      case Destination::ShapeValue:
        shapes_.valueByte(b);
        break;
      case Destination::FieldInstruction:
        if (state().field == fieldCount_ && instruction_.size() < kMaxInstruction)
          instruction_.push_back(static_cast<char>(b));
        break;
      case Destination::PageFieldResult:
        if (!fieldShown_) {
          fieldShown_ = true;
          placeholder(state().chr, placeholder_);
        }
        break;
      default:
        break;
    }
  }

  char32_t decode(unsigned char b) {
    const int number = state().chr.font;
    if (number != cachedFont_ || codePage_ != cachedCodePage_) {
      const FontEntry* entry = doc_.font(number);
      cachedSymbol_ =
          entry != nullptr && entry->charset == 2 ? symbolFontFor(entry->family) : SymbolFont::None;
      cachedFontCodePage_ = codePageForCharset(entry != nullptr ? entry->charset : 1, codePage_);
      cachedFont_ = number;
      cachedCodePage_ = codePage_;
    }
    if (cachedSymbol_ != SymbolFont::None) return decodeSymbolByte(cachedSymbol_, b);
    return decodeByte(cachedFontCodePage_, b);
  }

  void character(char32_t c) {
    if (state().destination != Destination::Text) {
      otherCharacter(c);
      return;
    }
    if (c == 0) return;
    Paragraph& para = story().paragraph();
    if (para.runs.empty() || !(para.runs.back().format == state().chr) || para.runs.back().picture) {
      para.runs.push_back(Run{state().chr, {}, {}});
    }
    appendUtf8(para.runs.back().text, c);
    story().noteText(c != U' ' && c != kPageBreakChar);
  }

  // A character of a list label as written (\listtext, \pntext) or of a level's text.
  void otherCharacter(char32_t c) {
    if (state().destination == Destination::LevelText) {
      lists_.levelTextChar(c);
    } else if (state().destination == Destination::ListText && c != 0 && listTextSize_ < kMaxListText) {
      if (c == kPageBreakChar || c == kLineBreakChar) c = U' ';
      if (listText_.empty() || !(listText_.back().format == state().chr))
        listText_.push_back(Run{state().chr, {}, {}});
      appendUtf8(listText_.back().text, c);
      ++listTextSize_;
    }
  }

  // The character a page-number field's result is replaced with in the layout; a run of
  // its own, so that the format it carries is the result's.
  void placeholder(const CharFormat& format, char c) {
    Paragraph& para = story().paragraph();
    para.runs.push_back(Run{format, std::string(1, c), {}});
    story().noteText(true);
    if (format.field > doc_.pageFields) doc_.pageFields = format.field;
  }

  void fontNameByte(unsigned char b) {
    if (fontIndex_ < 0) return;
    if (b == ';') {
      fontIndex_ = -1;
      return;
    }
    std::string& family = doc_.fonts[static_cast<std::size_t>(fontIndex_)].family;
    if (family.size() < 256) appendUtf8(family, decodeByte(codePage_, b));
  }

  // --- control symbols and words ---------------------------------------------

  void controlSymbol(char symbol) {
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        byte(static_cast<unsigned char>(symbol));
        break;
      case '~':
        character(U'\u00A0');
        break;
      case '_':
        character(U'-');
        break;
      case '*':
        starPending_ = true;
        break;
      default:
        break;
    }
  }

  void controlWord(const Token& token, bool starred) {
    const std::string_view w = token.word;
    skipCount_ = 0;
    if (state().destination == Destination::StyleEntry) {
      styleEntryWord(token, starred);
      return;
    }
    if (starred) {
      if (w == "shppict") return;  // the picture itself: read, while \nonshppict is skipped
      if (w == "shpinst" && state().destination == Destination::Text) {
        state().destination = Destination::ShapeInstance;
        return;
      }
      if (w == "fldinst" && state().destination == Destination::Text) {
        fieldInstruction();
        return;
      }
      state().destination = starredDestination(w);
      return;
    }
    if (state().destination == Destination::Skip || state().destination == Destination::StyleSheet) return;
    if (listWord(token)) return;
    if (state().destination == Destination::FontTable) {
      fontTableWord(token);
      return;
    }
    if (state().destination == Destination::ColorTable) {
      colorTableWord(token);
      return;
    }
    if (state().destination == Destination::Picture) {
      picture_.word(w, token.param, token.hasParam);
      return;
    }
    if (state().destination == Destination::Object) {
      if (w == "result") state().destination = Destination::Text;
      return;
    }
    if (state().destination == Destination::ShapeInstance || state().destination == Destination::ShapeName ||
        state().destination == Destination::ShapeValue) {
      shapeWord(token);
      return;
    }
    textWord(w, token.param, token.hasParam);
  }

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
  bool offer(Handler handler, std::string_view w, int p, bool has) {
    switch (handler) {
      case Handler::Destination:
        return destinationWord(w);
      case Handler::Document:
        return documentWord(w, p, has);
      case Handler::Style:
        return styleWord(w, p);
      case Handler::Character:
        return characterWord(w, p, has);
      case Handler::Paragraph:
        return paragraphWord(w, p);
      case Handler::Table:
        return tableWord(w, p);
      case Handler::Border:
        return borderWord(w, p);
      case Handler::Section:
        return sectionWord(w, p, has);
      case Handler::Field:
        return fieldWord(w);
      case Handler::Special:
        specialWord(w, p, has);
        return true;
    }
    return false;
  }

  // Whether a handler takes a word depends on the word alone, so the handler of each word is
  // found once: a long document repeats a few dozen words millions of times, and asking
  // every handler in turn compares each of them with a hundred names.
  void textWord(std::string_view w, int p, bool has) {
    if (const auto known = handlers_.find(w); known != handlers_.end()) {
      offer(known->second, w, p, has);
      return;
    }
    auto handler = Handler::Destination;
    while (!offer(handler, w, p, has)) handler = static_cast<Handler>(static_cast<int>(handler) + 1);
    if (handlers_.size() < kMaxKnownWords) handlers_.emplace(std::string(w), handler);
  }

  Destination starredDestination(std::string_view w) const {
    const Destination current = stack_.back().destination;
    if (w == "nesttableprops") return Destination::NestTableProps;
    if (w == "listtable") return Destination::ListTable;
    if (w == "listoverridetable") return Destination::ListOverrideTable;
    if (current == Destination::FontTable && w == "falt") return Destination::FontAlt;
    if (current == Destination::FontTable && w == "panose") return Destination::FontPanose;
    return Destination::Skip;
  }

  // Words of the list tables; false for a word of the text.
  bool listWord(const Token& token) {
    const std::string_view w = token.word;
    switch (state().destination) {
      case Destination::ListTable:
        if (w == "list")
          lists_.beginList();
        else if (w == "listlevel")
          lists_.beginLevel();
        else if (w == "leveltext")
          state().destination = Destination::LevelText;
        else if (w == "levelnumbers")
          state().destination = Destination::LevelNumbers;
        else if (w == "listname")
          state().destination = Destination::Skip;
        else
          lists_.listWord(w, token.param, token.hasParam);
        return true;
      case Destination::LevelText:
        if (w == "u")
          unicode(token.param);
        else if (w == "uc")
          state().unicodeSkip = std::clamp(token.hasParam ? token.param : 1, 0, 10);
        return true;
      case Destination::ListOverrideTable:
        if (w == "listoverride")
          lists_.beginOverride();
        else if (w == "lfolevel")
          lists_.beginOverrideLevel();
        else if (w == "leveltext" || w == "levelnumbers" || w == "listname")
          state().destination = Destination::Skip;
        else
          lists_.overrideWord(w, token.param);
        return true;
      case Destination::LevelNumbers:
      case Destination::FontAlt:
      case Destination::FontPanose:
        return true;
      default:
        return false;
    }
  }

  bool destinationWord(std::string_view w) {
    if (w == "fonttbl") {
      state().destination = Destination::FontTable;
    } else if (w == "stylesheet") {
      state().destination = Destination::StyleSheet;
    } else if (w == "colortbl") {
      state().destination = Destination::ColorTable;
      color_ = kAutoColor;
    } else if (w == "header" || w == "headerr") {
      enterStory(StoryKind::Header);
    } else if (w == "headerl") {
      enterStory(StoryKind::HeaderLeft);
    } else if (w == "headerf") {
      enterStory(StoryKind::HeaderFirst);
    } else if (w == "footer" || w == "footerr") {
      enterStory(StoryKind::Footer);
    } else if (w == "footerl") {
      enterStory(StoryKind::FooterLeft);
    } else if (w == "footerf") {
      enterStory(StoryKind::FooterFirst);
    } else if (w == "fldinst") {
      fieldInstruction();
    } else if (w == "nesttableprops") {
      state().destination = Destination::NestTableProps;
    } else if (w == "listtable") {
      state().destination = Destination::ListTable;
    } else if (w == "listoverridetable") {
      state().destination = Destination::ListOverrideTable;
    } else if (w == "listtext" || w == "pntext") {
      state().destination = Destination::ListText;
    } else if (w == "pict") {
      beginPicture(false);
    } else if (w == "object") {
      state().destination =
          state().destination == Destination::Text ? Destination::Object : Destination::Skip;
    } else if (w == "footnote") {
      enterNote();
    } else if (w == "shp") {
      if (shapes_.open()) {
        state().destination = Destination::Skip;  // a shape in another one's text
      } else {
        shapes_.begin();
      }
    } else if (w == "shprslt") {
      // The shape drawn as the program that wrote it could; read only where ours shows nothing.
      if (shapes_.placed()) state().destination = Destination::Skip;
    } else if (isSkippedDestination(w)) {
      state().destination = Destination::Skip;
    } else {
      return false;
    }
    return true;
  }

  // --- pictures --------------------------------------------------------------

  // A picture read in the text, or as the picture property of a shape.
  void beginPicture(bool inShape) {
    if (state().destination != Destination::Text && !inShape) {
      state().destination = Destination::Skip;
      return;
    }
    state().destination = Destination::Picture;
    picture_.begin();
    pictureInShape_ = inShape;
  }

  void endPicture(const GroupState& closing) {
    if (pictureInShape_) {
      pictureInShape_ = false;
      // Placed once the shape's instructions end: its position may come after it.
      shapes_.setPicture(picture_.finish(doc_.notes));
      return;
    }
    placePicture(closing.story, picture_.finish(doc_.notes));
  }

  void placePicture(std::size_t story, std::shared_ptr<const InlinePicture> picture) {
    if (story >= builders_.size() || !builders_[story]) return;
    StoryBuilder& builder = *builders_[story];
    builder.paragraph().runs.push_back(Run{state().chr, {}, std::move(picture)});
    builder.noteText(true);
  }

  // A shape: placed in the text where it is anchored, apart from the lines.
  void endShape(const GroupState& closing) {
    if (auto object = shapes_.finish()) placePicture(closing.story, std::move(object));
  }

  // Words of a shape's instructions: its box, its properties' names and values, its text.
  void shapeWord(const Token& token) {
    const std::string_view w = token.word;
    if (w == "sn") {
      state().destination = Destination::ShapeName;
      shapes_.beginProperty();
    } else if (w == "sv") {
      state().destination = Destination::ShapeValue;
      shapes_.beginValue();
    } else if (w == "pict" && state().destination == Destination::ShapeValue && shapes_.readsPicture()) {
      beginPicture(true);
    } else if (w == "shptxt" && state().destination == Destination::ShapeInstance) {
      builders_.push_back(std::make_unique<StoryBuilder>(shapes_.text()));
      state().story = builders_.size() - 1;
      state().destination = Destination::Text;
      state().para = ParaFormat{};
      state().inTable = false;
      state().nesting = 0;
    } else {
      shapes_.word(w, token.param);
    }
  }

  // A footnote's text goes into a story of its own; no note inside a note or a header.
  void enterNote() {
    if (state().story != 0 || state().destination != Destination::Text ||
        doc_.footnotes.size() >= kMaxNotes) {
      state().destination = Destination::Skip;
      return;
    }
    doc_.footnotes.emplace_back();
    builders_.push_back(std::make_unique<StoryBuilder>(doc_.footnotes.back().blocks));
    state().story = builders_.size() - 1;
    state().note = static_cast<int>(doc_.footnotes.size());
    state().para = ParaFormat{};
    state().inTable = false;
    state().nesting = 0;
  }

  // \chftn: a note's number, in the text (of the note that follows) or in the note itself.
  void noteMark() {
    if (state().destination != Destination::Text) return;
    CharFormat format = state().chr;
    format.field = FieldKind::NoteMark;
    format.note = state().note > 0 ? state().note : static_cast<int>(doc_.footnotes.size()) + 1;
    story().paragraph().runs.push_back(Run{format, "#", {}});
    story().noteText(true);
  }

  // A header or footer group belongs to the section being read; a second one of the same
  // kind replaces the first.
  void enterStory(StoryKind kind) {
    if (state().story != 0 || state().destination != Destination::Text) {
      state().destination = Destination::Skip;  // no header inside a header
      return;
    }
    int& slot = section().stories[static_cast<std::size_t>(kind)];
    if (slot < 0) {
      const bool first = doc_.sections.size() == 1;
      if (first && kind == StoryKind::Header) {
        slot = 0;
      } else if (first && kind == StoryKind::Footer) {
        slot = 1;
      } else if (doc_.stories.size() < kMaxStories) {
        doc_.stories.emplace_back();
        slot = static_cast<int>(doc_.stories.size()) + 1;
      } else {
        state().destination = Destination::Skip;
        return;
      }
    }
    std::vector<Block>& blocks = slot == 0   ? doc_.header
                                 : slot == 1 ? doc_.footer
                                             : doc_.stories[static_cast<std::size_t>(slot) - 2];
    blocks.clear();
    builders_.push_back(std::make_unique<StoryBuilder>(blocks));
    for (auto& def : rowDefs_[1]) def.reset();
    state().story = builders_.size() - 1;
    state().destination = Destination::Text;
    state().para = ParaFormat{};
    state().inTable = false;
    state().nesting = 0;
  }

  void fontTableWord(const Token& token) {
    if (token.word == "f" && token.hasParam) {
      if (doc_.fonts.size() >= kMaxFonts) return;
      doc_.fonts.emplace_back().number = token.param;
      fontIndex_ = static_cast<int>(doc_.fonts.size()) - 1;
      cachedFont_ = -1;
    } else if (token.word == "fcharset" && fontIndex_ >= 0) {
      doc_.fonts[static_cast<std::size_t>(fontIndex_)].charset = token.param;
      cachedFont_ = -1;
    } else if (token.word == "fprq" && fontIndex_ >= 0) {
      doc_.fonts[static_cast<std::size_t>(fontIndex_)].pitch = std::clamp(token.param, 0, 2);
    } else if (fontIndex_ >= 0) {
      static constexpr std::pair<std::string_view, FontClass> kClasses[] = {
          {"fnil", FontClass::Nil},       {"froman", FontClass::Roman},   {"fswiss", FontClass::Swiss},
          {"fmodern", FontClass::Modern}, {"fscript", FontClass::Script}, {"fdecor", FontClass::Decor},
          {"ftech", FontClass::Tech},     {"fbidi", FontClass::Bidi}};
      for (const auto& [word, fontClass] : kClasses)
        if (token.word == word) doc_.fonts[static_cast<std::size_t>(fontIndex_)].fontClass = fontClass;
    }
  }

  // Components arrive as \red, \green and \blue words; an entry that gives none is auto.
  void colorTableWord(const Token& token) {
    int shift = -1;
    if (token.word == "red")
      shift = 16;
    else if (token.word == "green")
      shift = 8;
    else if (token.word == "blue")
      shift = 0;
    if (shift < 0) return;
    if (color_ == kAutoColor) color_ = kBlack;
    const auto component = static_cast<Rgb>(std::clamp(token.param, 0, 255));
    color_ = (color_ & ~(Rgb{0xFF} << shift)) | (component << shift);
  }

  void endColor() {
    if (doc_.colors.size() < kMaxColors) doc_.colors.push_back(color_);
    color_ = kAutoColor;
  }

  bool documentWord(std::string_view w, int p, bool has) {
    PageSetup& page = doc_.page;
    if (w == "ansicpg")
      codePage_ = p;
    else if (w == "deff")
      doc_.defaultFont = p;
    else if (w == "deflang")
      doc_.language = p;
    else if (w == "deftab")
      page.defaultTab = std::clamp(p, 0, kMaxLength);
    else if (w == "paperw")
      page.paperWidth = clampLength(p);
    else if (w == "paperh")
      page.paperHeight = clampLength(p);
    else if (w == "margl")
      page.marginLeft = clampLength(p);
    else if (w == "margr")
      page.marginRight = clampLength(p);
    else if (w == "margt")
      page.marginTop = clampLength(p);
    else if (w == "margb")
      page.marginBottom = clampLength(p);
    else if (w == "landscape")
      page.landscape = !has || p != 0;
    else if (w == "facingp")
      doc_.facingPages = true;
    else
      return noteNumberingWord(w, p, doc_, noteStarts_);
    return true;
  }

  void setSectionPage(int& field, SectionSetup bit, int value) {
    field = value;
    section().setup |= bit;
  }

  bool sectionWord(std::string_view w, int p, bool has) {
    Section& sec = section();
    PageSetup& page = sec.page;
    if (w == "sect") {
      endSection();
    } else if (w == "sectd") {
      sec.page = PageSetup{};
      sec.setup = 0;
      sec.start = SectionBreak::Page;
      sec.titlePage = false;
      sec.restartNumbers = false;
      sec.firstNumber = 1;
      sec.numberFormat = NumberFormat::Decimal;
      sec.columns = Columns{};
      sec.borders = PageBorders{};
    } else if (w == "pgbrdropt") {
      sec.borders.fromEdge = (p & 32) != 0;
    } else if (w == "pgwsxn") {
      setSectionPage(page.paperWidth, kSetPaperWidth, clampLength(p));
    } else if (w == "pghsxn") {
      setSectionPage(page.paperHeight, kSetPaperHeight, clampLength(p));
    } else if (w == "marglsxn") {
      setSectionPage(page.marginLeft, kSetMarginLeft, clampLength(p));
    } else if (w == "margrsxn") {
      setSectionPage(page.marginRight, kSetMarginRight, clampLength(p));
    } else if (w == "margtsxn") {
      setSectionPage(page.marginTop, kSetMarginTop, clampLength(p));
    } else if (w == "margbsxn") {
      setSectionPage(page.marginBottom, kSetMarginBottom, clampLength(p));
    } else if (w == "headery" || w == "footery") {
      // Section formatting with no document-wide word of its own: the first section's
      // value is also the document's.
      const bool header = w == "headery";
      setSectionPage(header ? page.headerY : page.footerY, header ? kSetHeaderY : kSetFooterY,
                     clampLength(p));
      if (doc_.sections.size() == 1) (header ? doc_.page.headerY : doc_.page.footerY) = clampLength(p);
    } else if (w == "lndscpsxn") {
      page.landscape = !has || p != 0;
      sec.setup |= kSetLandscape;
    } else if (w == "sbknone") {
      sec.start = SectionBreak::None;
    } else if (w == "sbkcol") {
      sec.start = SectionBreak::Column;
    } else if (w == "sbkpage") {
      sec.start = SectionBreak::Page;
    } else if (w == "sbkeven") {
      sec.start = SectionBreak::Even;
    } else if (w == "sbkodd") {
      sec.start = SectionBreak::Odd;
    } else if (w == "titlepg") {
      sec.titlePage = true;
    } else if (w == "pgnrestart") {
      sec.restartNumbers = true;
    } else if (w == "pgncont") {
      sec.restartNumbers = false;
    } else if (w == "pgndec") {
      sec.numberFormat = NumberFormat::Decimal;
    } else if (w == "pgnucrm") {
      sec.numberFormat = NumberFormat::UpperRoman;
    } else if (w == "pgnlcrm") {
      sec.numberFormat = NumberFormat::LowerRoman;
    } else if (w == "pgnucltr") {
      sec.numberFormat = NumberFormat::UpperLetter;
    } else if (w == "pgnlcltr") {
      sec.numberFormat = NumberFormat::LowerLetter;
    } else if (w == "pgnstarts") {
      sec.firstNumber = std::clamp(p, 0, kMaxLength);
    } else if (w == "cols") {
      sec.columns.count = std::clamp(p, 1, static_cast<int>(kMaxColumns));
    } else if (w == "colsx") {
      sec.columns.space = std::clamp(p, 0, kMaxLength);
    } else if (w == "linebetcol") {
      sec.columns.lineBetween = true;
    } else if (w == "colno") {
      columnNumber_ = std::clamp(p, 1, static_cast<int>(kMaxColumns));
    } else if (w == "colw" || w == "colsr") {
      std::vector<ColumnDef>& defs = sec.columns.defs;
      if (defs.size() < static_cast<std::size_t>(columnNumber_))
        defs.resize(static_cast<std::size_t>(columnNumber_));
      ColumnDef& def = defs[static_cast<std::size_t>(columnNumber_) - 1];
      (w == "colw" ? def.width : def.spaceAfter) = std::clamp(p, 0, kMaxLength);
    } else {
      return false;
    }
    return true;
  }

  // \sect: the body's pending paragraph and open tables end with the section; words that
  // follow describe the next section, which starts as a copy of this one.
  void endSection() {
    if (state().story != 0 || state().destination != Destination::Text) {
      endParagraph();
      return;
    }
    capturePara();
    builders_[0]->finish();
    if (doc_.sections.size() >= kMaxSections) return;
    Section next = section();
    next.firstBlock = doc_.body.size();
    next.stories.fill(-1);
    doc_.sections.push_back(std::move(next));
    columnNumber_ = 1;
  }

  bool fieldWord(std::string_view w) {
    if (w == "field") {
      if (state().destination != Destination::Text) return true;
      state().field = ++fieldCount_;
      instruction_.clear();
    } else if (w == "fldrslt") {
      if (state().destination == Destination::Text && state().field == fieldCount_ && fieldCount_ > 0)
        fieldResult();
    } else if (w == "chftn") {
      noteMark();
    } else if (w == "ftnalt") {
      if (state().note > 0) doc_.footnotes[static_cast<std::size_t>(state().note) - 1].endnote = true;
    } else if (w == "chpgn") {
      if (state().destination == Destination::Text) {
        CharFormat format = state().chr;
        format.field = FieldKind::Page;
        placeholder(format, '#');
      }
    } else {
      return false;
    }
    return true;
  }

  void fieldInstruction() {
    const bool own = state().field == fieldCount_ && fieldCount_ > 0;
    state().destination = own ? Destination::FieldInstruction : Destination::Skip;
  }

  // What the field's result shows: a page number computed by the layout, or the stored
  // result (for a hyperlink, leading to its target).
  void fieldResult() {
    const FieldInstruction instruction = parseFieldInstruction(instruction_);
    if (instruction.kind != FieldKind::None) {
      state().destination = Destination::PageFieldResult;
      state().chr.field = instruction.kind;
      placeholder_ = instruction.placeholder;
      fieldShown_ = false;
    } else if (!instruction.link.empty() && doc_.links.size() < kMaxLinks) {
      doc_.links.push_back(instruction.link);
      state().chr.link = static_cast<int>(doc_.links.size());
    }
  }

  bool characterWord(std::string_view w, int p, bool has) {
    CharFormat& chr = state().chr;
    const bool on = !has || p != 0;
    if (w == "plain") {
      const CharFormat inField = chr;  // \plain inside a field result stays part of the field
      const Style* style = replaying_ ? nullptr : styles_.find(StyleKind::Paragraph, state().style);
      chr = style != nullptr ? style->chr : CharFormat{doc_.defaultFont};
      chr.field = inField.field;
      chr.link = inField.link;
      state().charShading = 0;
      state().charPattern = state().charFill = kAutoColor;
    } else if (w == "f")
      chr.font = p;
    else if (w == "fs")
      chr.halfPoints = std::clamp(has ? p : 24, 2, kMaxHalfPoints);
    else if (w == "b")
      chr.bold = on;
    else if (w == "i")
      chr.italic = on;
    else if (w.substr(0, 2) == "ul")
      return underlineWord(w.substr(2), on);
    else if (w == "cf")
      chr.color = doc_.color(p, kAutoColor);
    else if (w == "cb" || w == "highlight")
      chr.background = doc_.color(p, kAutoColor);
    else if (w == "chcbpat" || w == "chcfpat" || w == "chshdng")
      charShading(w, p);
    else
      return effectWord(w, p, has);
    return true;
  }

  bool underlineWord(std::string_view kind, bool on) {
    static constexpr std::pair<std::string_view, Underline> kKinds[] = {
        {"", kUnderlineSingle},        {"d", kUnderlineDotted},        {"dash", kUnderlineDashed},
        {"dashd", kUnderlineDashed},   {"dashdd", kUnderlineDashed},   {"ldash", kUnderlineDashed},
        {"db", kUnderlineDouble},      {"w", kUnderlineWords},         {"th", kUnderlineThick},
        {"thd", kUnderlineThick},      {"thdash", kUnderlineThick},    {"thdashd", kUnderlineThick},
        {"thdashdd", kUnderlineThick}, {"thldash", kUnderlineThick},   {"wave", kUnderlineSingle},
        {"hwave", kUnderlineThick},    {"uldbwave", kUnderlineDouble}, {"none", kUnderlineNone}};
    for (const auto& [name, style] : kKinds) {
      if (name != kind) continue;
      state().chr.underline = on ? style : kUnderlineNone;
      return true;
    }
    return false;
  }

  void charShading(std::string_view w, int p) {
    GroupState& s = state();
    if (w == "chcbpat")
      s.charFill = doc_.color(p, kAutoColor);
    else if (w == "chcfpat")
      s.charPattern = doc_.color(p, kAutoColor);
    else
      s.charShading = std::clamp(p, 0, 10000);
    if (s.charShading == 0) {
      s.chr.background = s.charFill;
      return;
    }
    const Rgb front = s.charPattern == kAutoColor ? kBlack : s.charPattern;
    const Rgb back = s.charFill == kAutoColor ? 0xFFFFFF : s.charFill;
    Rgb mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const auto f = static_cast<int>((front >> shift) & 0xFF), b = static_cast<int>((back >> shift) & 0xFF);
      mixed |= static_cast<Rgb>((f * s.charShading + b * (10000 - s.charShading) + 5000) / 10000) << shift;
    }
    s.chr.background = mixed;
  }

  bool effectWord(std::string_view w, int p, bool has) {
    CharFormat& chr = state().chr;
    const bool on = !has || p != 0;
    if (w == "super" || w == "sub") {
      chr.script = w == "super" ? Script::Super : Script::Sub;
      chr.raise = 0;
    } else if (w == "nosupersub") {
      chr.script = Script::Normal;
      chr.raise = 0;
    } else if (w == "up" || w == "dn") {
      const int amount = std::clamp(has ? p : 6, -kMaxRaise, kMaxRaise);
      chr.raise = static_cast<int16_t>(w == "up" ? amount : -amount);
      chr.script = Script::Normal;
    } else if (w == "strike")
      chr.strike = on ? Strike::Single : Strike::None;
    else if (w == "striked")
      chr.strike = on ? Strike::Double : Strike::None;
    else if (w == "caps")
      chr.caps = on ? Caps::All : Caps::None;
    else if (w == "scaps")
      chr.caps = on ? Caps::Small : Caps::None;
    else if (w == "expnd")
      chr.expand = static_cast<int16_t>(std::clamp(p, -kMaxExpand / 5, kMaxExpand / 5) * 5);
    else if (w == "expndtw")
      chr.expand = static_cast<int16_t>(std::clamp(p, -kMaxExpand, kMaxExpand));
    else if (w == "v")
      chr.hidden = on;
    else
      return false;
    return true;
  }

  // --- style sheet -----------------------------------------------------------

  // An entry's words are kept for resolving once the whole sheet is known; an entry
  // that names no style is the Normal paragraph style.
  void beginStyle() {
    state().destination = Destination::StyleEntry;
    style_ = Style{};
  }

  void styleEntryWord(const Token& token, bool starred) {
    const std::string_view w = token.word;
    if (w == "s" || w == "cs" || w == "ts") {
      style_.kind = w == "s" ? StyleKind::Paragraph : w == "cs" ? StyleKind::Character : StyleKind::Table;
      style_.number = token.param;
    } else if (w == "sbasedon") {
      style_.basedOn = token.param;
    } else if (starred) {
      state().destination = Destination::Skip;
    } else if (style_.words.size() < 1024) {
      style_.words.push_back(StyleWord{std::string(w), token.param, token.hasParam});
    }
  }

  void resolveStyles() {
    styles_.resolve(CharFormat{doc_.defaultFont},
                    [this](const std::vector<StyleWord>& words, CharFormat& chr, ParaFormat& para) {
                      GroupState replay;
                      replay.chr = chr;
                      replay.para = para;
                      stack_.push_back(replay);
                      replaying_ = true;
                      resetPendingTab();
                      for (const StyleWord& word : words)
                        if (!characterWord(word.word, word.param, word.hasParam))
                          paragraphWord(word.word, word.param);
                      resetPendingTab();
                      replaying_ = false;
                      chr = state().chr;
                      para = state().para;
                      stack_.pop_back();
                    });
  }

  // \s gives the paragraph its style's formats, to which the words after it add;
  // \cs and \yts add the fields their style sets.
  bool styleWord(std::string_view w, int p) {
    GroupState& s = state();
    if (w == "s") {
      s.style = p;
      if (const Style* style = styles_.find(StyleKind::Paragraph, p)) {
        s.para = style->para;
        s.chr = style->chr;
      }
    } else if (w == "cs") {
      if (const Style* style = styles_.find(StyleKind::Character, p)) StyleSheet::applyFields(*style, s.chr);
    } else if (w == "yts") {
      // Over the paragraph's style, under what the paragraph says itself.
      if (const Style* style = styles_.find(StyleKind::Table, p)) {
        const Style* own = styles_.find(StyleKind::Paragraph, s.style);
        const CharFormat plainChar{doc_.defaultFont};
        const ParaFormat plainPara;
        StyleSheet::applyFields(*style, s.chr, own != nullptr ? &own->chr : &plainChar);
        StyleSheet::applyFields(*style, s.para, own != nullptr ? &own->para : &plainPara);
      }
    } else {
      return false;
    }
    return true;
  }

  bool paragraphWord(std::string_view w, int p) {
    GroupState& s = state();
    ParaFormat& para = s.para;
    if (w == "pard") {
      // A paragraph that names no style is in the Normal style.
      const Style* normal = replaying_ ? nullptr : styles_.find(StyleKind::Paragraph, 0);
      para = normal != nullptr ? normal->para : ParaFormat{};
      if (!replaying_) s.style = 0;
      if (side_ >= BorderSide::ParaLeft && side_ <= BorderSide::ParaBetween) side_ = BorderSide::None;
      s.leftIndentSet = false;
      s.firstIndentSet = false;
      s.inTable = false;
      s.nesting = 0;
      tabKind_ = TabKind::Left;
      tabLeader_ = TabLeader::None;
      frames_.reset();
    } else if (w == "ql")
      para.alignment = Alignment::Left;
    else if (w == "qc")
      para.alignment = Alignment::Center;
    else if (w == "qr")
      para.alignment = Alignment::Right;
    else if (w == "qj")
      para.alignment = Alignment::Justify;
    else if (w == "li" || w == "lin") {
      para.leftIndent = clampLength(p);
      s.leftIndentSet = true;
    } else if (w == "ri" || w == "rin")
      para.rightIndent = clampLength(p);
    else if (w == "fi") {
      para.firstIndent = clampLength(p);
      s.firstIndentSet = true;
    } else if (w == "ls")
      para.list = std::clamp(p, 0, kMaxListNumber);
    else if (w == "ilvl")
      para.listLevel = std::clamp(p, 0, kListLevels - 1);
    else if (w == "sb")
      para.spaceBefore = std::clamp(p, 0, kMaxLength);
    else if (w == "sa")
      para.spaceAfter = std::clamp(p, 0, kMaxLength);
    else if (w == "sl")
      para.lineSpacing = clampLength(p);
    else if (w == "slmult")
      para.lineMultiple = p != 0;
    else if (w == "keep")
      para.keep = true;
    else if (w == "keepn")
      para.keepNext = true;
    else if (w == "widctlpar")
      para.widowControl = true;
    else if (w == "nowidctlpar")
      para.widowControl = false;
    else if (w == "pagebb")
      para.pageBreakBefore = true;
    else if (w == "tqr")
      tabKind_ = TabKind::Right;
    else if (w == "tqc")
      tabKind_ = TabKind::Center;
    else if (w == "tqdec")
      tabKind_ = TabKind::Decimal;
    else if (w == "tldot")
      tabLeader_ = TabLeader::Dots;
    else if (w == "tlul" || w == "tlth")
      tabLeader_ = TabLeader::Underline;
    else if (w == "tlhyph")
      tabLeader_ = TabLeader::Hyphens;
    else if (w == "tx")
      addTab(p);
    else if (w == "tb")
      resetPendingTab();
    else if (w == "intbl")
      s.inTable = true;
    else if (w == "itap")
      s.nesting = std::clamp(p, 0, kMaxTableNesting);
    else
      return frames_.word(w, p);
    return true;
  }

  void addTab(int position) {
    std::vector<TabStop>& tabs = state().para.tabs;
    if (tabs.size() < kMaxTabStops) tabs.push_back(TabStop{clampLength(position), tabKind_, tabLeader_});
    resetPendingTab();
  }

  void resetPendingTab() {
    tabKind_ = TabKind::Left;
    tabLeader_ = TabLeader::None;
  }

  int paragraphLevel() const {
    const GroupState& s = stack_.back();
    if (s.nesting > 0) return s.nesting;
    return s.inTable ? 1 : 0;
  }

  std::shared_ptr<RowDef>& rowDefSlot(int level) {
    return rowDefs_[state().story == 0 ? 0 : 1][static_cast<std::size_t>(level)];
  }

  // The definition being written for a level. Rows already read share the previous
  // definition; it is copied only when changed after that.
  RowDef& rowDef(int level) {
    std::shared_ptr<RowDef>& slot = rowDefSlot(level);
    if (!slot) {
      slot = std::make_shared<RowDef>();
    } else if (slot.use_count() > 1) {
      slot = std::make_shared<RowDef>(*slot);
    }
    return *slot;
  }

  bool tableWord(std::string_view w, int p) {
    if (w == "trowd") {
      defLevel_ = state().destination == Destination::NestTableProps ? std::max(2, paragraphLevel()) : 1;
      rowDefSlot(defLevel_) = std::make_shared<RowDef>();
      side_ = BorderSide::None;
      cellDef_ = CellDef{};
      cellPadding_ = PendingPadding{};
      rowPadding_ = PendingPadding{};
      return true;
    }
    const auto def = [this]() -> RowDef& { return rowDef(defLevel_); };
    if (w == "trgaph")
      def().gap = std::clamp(p, 0, kMaxLength);
    else if (w == "trleft")
      def().left = clampLength(p);
    else if (w == "trqc")
      def().alignment = RowAlignment::Center;
    else if (w == "trqr")
      def().alignment = RowAlignment::Right;
    else if (w == "trql")
      def().alignment = RowAlignment::Left;
    else if (w == "trkeep")
      def().keep = true;
    else if (w == "trrh") {
      def().minHeight = std::clamp(p < 0 ? -p : p, 0, kMaxLength);
      def().exactHeight = p < 0;
    } else if (w == "trhdr")
      def().header = true;
    else if (w == "clvertalt")
      cellDef_.valign = VerticalAlignment::Top;
    else if (w == "clvertalc")
      cellDef_.valign = VerticalAlignment::Center;
    else if (w == "clvertalb")
      cellDef_.valign = VerticalAlignment::Bottom;
    else if (w == "clvmgf")
      cellDef_.vmerge = CellMerge::First;
    else if (w == "clvmrg")
      cellDef_.vmerge = CellMerge::Continued;
    else if (w == "clmgf")
      cellDef_.hmerge = CellMerge::First;
    else if (w == "clmrg")
      cellDef_.hmerge = CellMerge::Continued;
    else if (w == "clcbpat")
      cellDef_.shading.background = std::max(p, -1);
    else if (w == "clcfpat")
      cellDef_.shading.foreground = std::max(p, -1);
    else if (w == "clshdng")
      cellDef_.shading.percent = std::clamp(p, 0, 10000);
    else if (w == "trcbpat")
      def().shading.background = std::max(p, -1);
    else if (w == "trcfpat")
      def().shading.foreground = std::max(p, -1);
    else if (w == "trshdng")
      def().shading.percent = std::clamp(p, 0, 10000);
    else if (cellPaddingWord(w, p) || rowPaddingWord(w, p)) {
    } else if (w == "cellx") {
      cellDef_.right = clampLength(p);
      cellDef_.padding = cellPadding_.resolve();
      RowDef& row = def();
      if (row.cells.size() < kMaxCells) row.cells.push_back(cellDef_);
      cellDef_ = CellDef{};
      cellPadding_ = PendingPadding{};
      side_ = BorderSide::None;
    } else {
      return false;
    }
    return true;
  }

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

  static int paddingSide(std::string_view w, std::string_view prefix, bool swapped) {
    if (w.size() != prefix.size() + 1 || w.substr(0, prefix.size()) != prefix) return -1;
    switch (w.back()) {
      case 'l':
        return swapped ? 1 : 0;
      case 't':
        return swapped ? 0 : 1;
      case 'r':
        return 2;
      case 'b':
        return 3;
      default:
        return -1;
    }
  }

  static bool paddingWord(std::string_view w, int p, PendingPadding& pending, std::string_view valueWord,
                          std::string_view unitWord, bool swapped) {
    if (int i = paddingSide(w, valueWord, swapped); i >= 0) {
      pending.value[static_cast<std::size_t>(i)] = std::clamp(p, 0, kMaxLength);
      pending.given[static_cast<std::size_t>(i)] = true;
      return true;
    }
    if (int i = paddingSide(w, unitWord, swapped); i >= 0) {
      pending.unit[static_cast<std::size_t>(i)] = p;
      return true;
    }
    return false;
  }

  // Word writes a cell's top padding as \clpadl and its left padding as \clpadt, and
  // reads them so; the word processors that exchange RTF with it do the same.
  bool cellPaddingWord(std::string_view w, int p) {
    return paddingWord(w, p, cellPadding_, "clpad", "clpadf", true);
  }

  bool rowPaddingWord(std::string_view w, int p) {
    if (!paddingWord(w, p, rowPadding_, "trpadd", "trpaddf", false)) return false;
    rowDef(defLevel_).padding = rowPadding_.resolve();
    return true;
  }

  // \brdr* words: which border they describe, then its style, width, colour and space.
  bool borderWord(std::string_view w, int p) {
    static constexpr std::pair<std::string_view, BorderSide> kSides[] = {
        {"clbrdrl", BorderSide::Left},       {"clbrdrt", BorderSide::Top},
        {"clbrdrr", BorderSide::Right},      {"clbrdrb", BorderSide::Bottom},
        {"trbrdrl", BorderSide::RowLeft},    {"trbrdrt", BorderSide::RowTop},
        {"trbrdrr", BorderSide::RowRight},   {"trbrdrb", BorderSide::RowBottom},
        {"trbrdrh", BorderSide::RowInsideH}, {"trbrdrv", BorderSide::RowInsideV},
        {"brdrl", BorderSide::ParaLeft},     {"brdrt", BorderSide::ParaTop},
        {"brdrr", BorderSide::ParaRight},    {"brdrb", BorderSide::ParaBottom},
        {"box", BorderSide::ParaBox},        {"brdrbtw", BorderSide::ParaBetween},
        {"pgbrdrl", BorderSide::PageLeft},   {"pgbrdrt", BorderSide::PageTop},
        {"pgbrdrr", BorderSide::PageRight},  {"pgbrdrb", BorderSide::PageBottom}};
    for (const auto& [word, side] : kSides) {
      if (w != word) continue;
      side_ = side;
      editBorders([](Border& border) { border.named = true; });
      return true;
    }
    if (w == "brdrbar") {
      side_ = BorderSide::None;  // a bar beside the text: not drawn
      return true;
    }
    if (w.size() <= 4 || w.substr(0, 4) != "brdr") {
      if (w == "cbpat" || w == "cfpat" || w == "shading") {
        editFrame([&](ParaFrame& frame) {
          if (w == "cbpat") frame.shading.background = std::max(p, -1);
          if (w == "cfpat") frame.shading.foreground = std::max(p, -1);
          if (w == "shading") frame.shading.percent = std::clamp(p, 0, 10000);
        });
        return true;
      }
      if (w == "brsp") {
        editBorders([&](Border& border) { border.space = std::clamp(p, 0, kMaxLength); });
        return true;
      }
      return false;
    }
    if (side_ == BorderSide::None) return true;
    if (w == "brdrnone" || w == "brdrnil") {
      editBorders([](Border& border) { border.width = 0; });
    } else if (w == "brdrw") {
      editBorders([&](Border& border) { border.width = std::clamp(p, 1, 1000); });
    } else if (w == "brdrcf") {
      const Rgb color = doc_.color(p, kBlack);
      editBorders([&](Border& border) { border.color = color; });
    } else {
      BorderStyle style = BorderStyle::Single;
      if (w == "brdrth")
        style = BorderStyle::Thick;
      else if (w == "brdrdb")
        style = BorderStyle::Double;
      else if (w == "brdrdot")
        style = BorderStyle::Dotted;
      else if (w.substr(0, 8) == "brdrdash")
        style = BorderStyle::Dashed;
      editBorders([&](Border& border) {
        border.style = style;
        if (border.width == 0) border.width = 10;
      });
    }
    return true;
  }

  template <typename Edit>
  void editFrame(Edit edit) {
    std::shared_ptr<const ParaFrame>& slot = state().para.frame;
    auto frame = slot ? std::make_shared<ParaFrame>(*slot) : std::make_shared<ParaFrame>();
    edit(*frame);
    slot = std::move(frame);
  }

  // Applies `edit` to the border (or, for \box, the borders) the last side word named.
  template <typename Edit>
  void editBorders(Edit edit) {
    switch (side_) {
      case BorderSide::Left:
        return edit(cellDef_.left);
      case BorderSide::Top:
        return edit(cellDef_.top);
      case BorderSide::Right:
        return edit(cellDef_.rightBorder);
      case BorderSide::Bottom:
        return edit(cellDef_.bottom);
      case BorderSide::RowLeft:
        return edit(rowDef(defLevel_).borderLeft);
      case BorderSide::RowTop:
        return edit(rowDef(defLevel_).borderTop);
      case BorderSide::RowRight:
        return edit(rowDef(defLevel_).borderRight);
      case BorderSide::RowBottom:
        return edit(rowDef(defLevel_).borderBottom);
      case BorderSide::RowInsideH:
        return edit(rowDef(defLevel_).borderInsideH);
      case BorderSide::RowInsideV:
        return edit(rowDef(defLevel_).borderInsideV);
      case BorderSide::ParaLeft:
        return editFrame([&](ParaFrame& f) { edit(f.left); });
      case BorderSide::ParaTop:
        return editFrame([&](ParaFrame& f) { edit(f.top); });
      case BorderSide::ParaRight:
        return editFrame([&](ParaFrame& f) { edit(f.right); });
      case BorderSide::ParaBottom:
        return editFrame([&](ParaFrame& f) { edit(f.bottom); });
      case BorderSide::ParaBetween:
        return editFrame([&](ParaFrame& f) { edit(f.between); });
      case BorderSide::ParaBox:
        return editFrame([&](ParaFrame& f) {
          edit(f.left);
          edit(f.top);
          edit(f.right);
          edit(f.bottom);
        });
      case BorderSide::PageLeft:
        return edit(section().borders.left);
      case BorderSide::PageTop:
        return edit(section().borders.top);
      case BorderSide::PageRight:
        return edit(section().borders.right);
      case BorderSide::PageBottom:
        return edit(section().borders.bottom);
      case BorderSide::None:
        return;
    }
  }

  void specialWord(std::string_view w, int p, bool has) {
    if (w == "par")
      endParagraph();
    else if (w == "tab")
      character(kTabChar);
    else if (w == "line")
      character(kLineBreakChar);
    else if (w == "page")
      character(kPageBreakChar);
    else if (w == "column")
      character(kColumnBreakChar);
    else if (w == "cell")
      endCell(std::max(1, paragraphLevel()));
    else if (w == "nestcell")
      endCell(std::max(2, paragraphLevel()));
    else if (w == "row")
      endRow(1);
    else if (w == "nestrow")
      endRow(std::max(2, paragraphLevel()));
    else if (w == "u")
      unicode(p);
    else if (w == "uc")
      state().unicodeSkip = std::clamp(has ? p : 1, 0, 10);
    else if (w == "emdash")
      character(U'\u2014');
    else if (w == "endash")
      character(U'\u2013');
    else if (w == "bullet")
      character(U'\u2022');
    else if (w == "lquote")
      character(U'\u2018');
    else if (w == "rquote")
      character(U'\u2019');
    else if (w == "ldblquote")
      character(U'\u201C');
    else if (w == "rdblquote")
      character(U'\u201D');
    else if (w == "emspace" || w == "enspace" || w == "qmspace")
      character(U' ');
  }

  void unicode(int32_t value) {
    int64_t code = value < 0 ? int64_t{value} + 65536 : int64_t{value};
    const bool valid = code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    character(valid ? static_cast<char32_t>(code) : U'\uFFFD');
    skipCount_ = state().unicodeSkip;
  }

  void capturePara() {
    Paragraph& para = story().paragraph();
    para.format = state().para;
    para.markFormat = state().chr;
  }

  // The label of a list paragraph: computed from the list table where the paragraph's
  // list is defined there, else the text the writer put in \listtext or \pntext.
  void labelParagraph() {
    Paragraph& para = story().paragraph();
    const int level = para.format.listLevel;
    if (para.format.list > 0 &&
        lists_.label(static_cast<int>(state().story), para.format, para.markFormat, doc_, para.label)) {
      const ListLevel* def = lists_.level(para.format.list, level);
      para.labelAlignment = def->alignment;
      if (def->leftIndent && !state().leftIndentSet) para.format.leftIndent = *def->leftIndent;
      if (def->firstIndent && !state().firstIndentSet) para.format.firstIndent = *def->firstIndent;
      if (def->tab && def->follow == LevelFollow::Tab &&
          std::none_of(para.format.tabs.begin(), para.format.tabs.end(),
                       [&](const TabStop& t) { return t.position == *def->tab; }) &&
          para.format.tabs.size() < kMaxTabStops)
        para.format.tabs.push_back(TabStop{*def->tab, TabKind::Left, TabLeader::None});
    } else if (!listText_.empty()) {
      para.label = std::move(listText_);
    }
    listText_.clear();
    listTextSize_ = 0;
  }

  // A framed paragraph of the body goes into its frame; the next paragraph anchors the frame.
  void endParagraph() {
    if (state().destination != Destination::Text) return;
    capturePara();
    labelParagraph();
    const bool framed = frames_.active() && state().story == 0 && paragraphLevel() == 0;
    if (!framed) {
      if (auto frame = frames_.anchor()) {
        std::vector<Run>& runs = story().paragraph().runs;
        runs.insert(runs.begin(), Run{state().chr, {}, std::move(frame)});
      }
    }
    story().endParagraph(paragraphLevel());
    if (framed && !doc_.body.empty()) {
      frames_.add(std::move(doc_.body.back()));
      doc_.body.pop_back();
    }
  }

  void endCell(int level) {
    if (state().destination != Destination::Text && state().destination != Destination::NestTableProps)
      return;
    capturePara();
    labelParagraph();
    story().endCell(level);
  }

  void endRow(int level) {
    if (state().destination != Destination::Text && state().destination != Destination::NestTableProps)
      return;
    capturePara();
    listText_.clear();
    listTextSize_ = 0;
    std::shared_ptr<RowDef>& def = rowDefSlot(level);
    if (!def) def = std::make_shared<RowDef>();  // a row with no definition gets an empty one
    story().endRow(level, def);
  }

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

}  // namespace

Document readRtf(std::string_view rtf) {
  Document doc;
  Reader reader(doc);
  reader.read(rtf);
  return doc;
}

}  // namespace quillo::engine
