/*
 * Reads RTF into a Document in one pass. Each token goes through handle to a group stack whose top
 * GroupState holds the destination, story, field, formatting and table nesting in effect. Opening
 * a group copies the top state and closing it restores the one beneath. Bytes are routed by
 * destination to text runs, font names, color entries or a field instruction. Control words are
 * tried in turn against destination, document, character, paragraph, table, section and field
 * handlers. Text goes into StoryBuilders: index 0 is the body, and each open header or footer
 * group adds one. Table row definitions are shared with finished rows and copied before they
 * change.
 */
#include "quillo_engine/rtf_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codepages.h"
#include "sections_fields.h"
#include "story_builder.h"
#include "symbol_fonts.h"
#include "tokenizer.h"
#include "utf8.h"

namespace quillo::engine {
namespace {

// Where the bytes and words of the current group go. It is set by a destination word and inherited
// by nested groups through the copied GroupState.
enum class Destination {
  Text,
  FontTable,
  ColorTable,
  NestTableProps,
  FieldInstruction,
  PageFieldResult,
  Skip
};
enum class BorderSide { None, Left, Top, Right, Bottom };

// Limits that keep absurd parameters from overflowing the layout arithmetic.
constexpr int kMaxLength = 1'000'000;  // twips, about 17.6 metres
constexpr int kMaxHalfPoints = 3276;
constexpr std::size_t kMaxFonts = 1000;
constexpr std::size_t kMaxColors = 4096;
constexpr std::size_t kMaxCells = 10000;
constexpr std::size_t kMaxTabStops = 64;      // as many as Word keeps per paragraph
constexpr std::size_t kMaxGroupDepth = 1024;  // bounds the memory of the group stack
constexpr std::size_t kMaxStories = 1000;     // header and footer stories
constexpr std::size_t kMaxSections = 10000;
constexpr std::size_t kMaxColumns = 64;
constexpr std::size_t kMaxLinks = 10000;
constexpr std::size_t kMaxInstruction = 2048;  // bytes of a field instruction, a link target's included

// Signed lengths such as indents and margins are limited to plus or minus kMaxLength. For example,
// 2'000'000 becomes 1'000'000 and -5 stays -5.
int clampLength(int32_t value) { return std::clamp<int32_t>(value, -kMaxLength, kMaxLength); }

// Each '{' pushes a copy of this and '}' pops it, so formatting set inside a group is undone when
// the group ends.
struct GroupState {
  Destination destination = Destination::Text;
  std::size_t story = 0;  // index into the reader's story builders; 0 is the body
  int field = 0;          // the field whose group this is, numbered from 1
  CharFormat chr;
  ParaFormat para;
  bool inTable = false;
  int nesting = 0;  // \itap
  int unicodeSkip = 1;
};

// Groups headed by these words are ignored whole, through Destination::Skip, which nested groups
// inherit.
bool isSkippedDestination(std::string_view word) {
  static constexpr std::string_view kSkipped[] = {
      "stylesheet",        "info",      "pict",      "object",   "fldinst",    "listtable",
      "listoverridetable", "rsidtbl",   "generator", "xmlnstbl", "themedata",  "colorschememapping",
      "latentstyles",      "datastore", "filetbl",   "revtbl",   "headerf",    "footerf",
      "nonesttables",      "bkmkstart", "bkmkend",   "footnote", "annotation", "shppict",
      "nonshppict",        "pgdsctbl",  "listtext",  "pntext",   "pntxta",     "pntxtb",
      "comment",           "template",  "userprops", "docvar"};
  return std::find(std::begin(kSkipped), std::end(kSkipped), word) != std::end(kSkipped);
}

class Reader {
 public:
  // The body builder is always at index 0 and the stack starts with one base state. The stack
  // never drops below that state, which state() relies on.
  explicit Reader(Document& doc) : doc_(doc) {
    builders_.push_back(std::make_unique<StoryBuilder>(doc.body));
    doc_.sections.emplace_back();
    stack_.emplace_back();
  }

  void read(std::string_view rtf) {
    Tokenizer tokenizer(rtf);
    for (Token token = tokenizer.next(); token.kind != TokenKind::End; token = tokenizer.next())
      handle(token);
    // Header and footer builders still open when the text ends are finished last to first, then
    // the body. finishSections runs only after every story is complete.
    for (std::size_t i = builders_.size(); i-- > 1;)
      if (builders_[i]) builders_[i]->finish(true);
    builders_[0]->finish();
    finishSections(doc_);
  }

 private:
  GroupState& state() { return stack_.back(); }
  StoryBuilder& story() { return *builders_[state().story]; }
  Section& section() { return doc_.sections.back(); }

  void handle(const Token& token) {
    // wasStar is taken before the flag is cleared, so \* applies only to the token right after it.
    // Any other token in between, including text, cancels it.
    const bool wasStar = starPending_;
    starPending_ = false;
    switch (token.kind) {
      case TokenKind::GroupOpen:
        skipCount_ = 0;
        if (stack_.size() < kMaxGroupDepth) {
          stack_.push_back(stack_.back());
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
        for (char c : token.word) byte(static_cast<unsigned char>(c));
        break;
      case TokenKind::End:
        break;
    }
  }

  // Closing inside the shared depth only counts the depth down, because no state was pushed for
  // those groups.
  void closeGroup() {
    skipCount_ = 0;
    if (sharedDepth_ > 0) {
      --sharedDepth_;
      return;
    }
    if (stack_.size() <= 1) return;  // an unbalanced brace closes nothing
    const GroupState closing = stack_.back();
    stack_.pop_back();
    // Leaving the font table drops the current entry, so stray bytes after it are not added to the
    // last font name.
    if (closing.destination == Destination::FontTable && state().destination != Destination::FontTable)
      fontIndex_ = -1;
    if (closing.destination == Destination::PageFieldResult &&
        state().destination != Destination::PageFieldResult && !fieldShown_) {
      fieldShown_ = true;  // an empty result still shows the number, in the result's format
      if (state().destination == Destination::Text) placeholder(closing.chr, placeholder_);
    }
    // A header or footer group takes its last paragraph's formats from the closing state and is
    // finished. Its slot is removed only if it is the last one, so the indexes that other open
    // groups hold stay valid, and an inner slot stays null.
    if (closing.story != state().story && builders_[closing.story]) {
      StoryBuilder& builder = *builders_[closing.story];
      builder.paragraph().format = closing.para;
      builder.paragraph().markFormat = closing.chr;
      builder.finish(true);
      builders_[closing.story].reset();
      if (closing.story + 1 == builders_.size()) builders_.pop_back();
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
      case Destination::FieldInstruction:
        // Only the instruction of the most recently opened field is collected, and it is capped at
        // kMaxInstruction bytes. Bytes of an outer field's instruction that come after a nested
        // field are dropped.
        if (state().field == fieldCount_ && instruction_.size() < kMaxInstruction)
          instruction_.push_back(static_cast<char>(b));
        break;
      case Destination::PageFieldResult:
        // The stored result text of a page-number field is discarded. Its first byte places the
        // placeholder instead, in that byte's format.
        if (!fieldShown_) {
          fieldShown_ = true;
          placeholder(state().chr, placeholder_);
        }
        break;
      default:
        break;
    }
  }

  // The font lookup is cached by font number and code page. fontTableWord sets cachedFont_ to -1
  // when the table changes, which forces a fresh lookup. A font number with no entry is looked up
  // as charset 1.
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
    if (state().destination != Destination::Text) return;
    // A zero character, such as from a \'00 byte, adds nothing.
    if (c == 0) return;
    Paragraph& para = story().paragraph();
    // Consecutive characters with equal formats share one run. A format change starts a new run.
    if (para.runs.empty() || !(para.runs.back().format == state().chr)) {
      para.runs.push_back(Run{state().chr, {}});
    }
    appendUtf8(para.runs.back().text, c);
    // noteText is given false for a space and for a page break, and true for anything else.
    story().noteText(c != U' ' && c != kPageBreakChar);
  }

  // The character a page-number field's result is replaced with in the layout; a run of
  // its own, so that the format it carries is the result's.
  void placeholder(const CharFormat& format, char c) {
    // The placeholder always gets a new run, even when the previous run has the same format, so
    // the character stays on its own.
    Paragraph& para = story().paragraph();
    para.runs.push_back(Run{format, std::string(1, c)});
    story().noteText(true);
    // doc_.pageFields keeps the largest field value placed so far.
    if (format.field > doc_.pageFields) doc_.pageFields = format.field;
  }

  void fontNameByte(unsigned char b) {
    // Name bytes are decoded with the document code page, not the font's own charset. The 256-byte
    // check comes before appending, so a multi-byte UTF-8 character can take the name slightly
    // past that.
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
    // After \*, only \fldinst in text and \nesttableprops are read. Any other starred destination
    // is skipped whole, including ones this reader knows nothing about.
    if (starred) {
      if (w == "fldinst" && state().destination == Destination::Text) {
        fieldInstruction();
      } else {
        state().destination = w == "nesttableprops" ? Destination::NestTableProps : Destination::Skip;
      }
      return;
    }
    if (state().destination == Destination::Skip) return;
    // Inside the font and color tables, only their own words are interpreted. Character words such
    // as \f never reach characterWord there.
    if (state().destination == Destination::FontTable) {
      fontTableWord(token);
      return;
    }
    if (state().destination == Destination::ColorTable) {
      colorTableWord(token);
      return;
    }
    // The handlers are tried in a fixed order and the first to recognize the word wins. A word
    // that none recognizes reaches specialWord, which ignores unknown words.
    if (destinationWord(w)) return;
    const int p = token.param;
    const bool has = token.hasParam;
    if (documentWord(w, p, has)) return;
    if (characterWord(w, p, has)) return;
    if (paragraphWord(w, p)) return;
    if (tableWord(w, p)) return;
    if (sectionWord(w, p, has)) return;
    if (fieldWord(w)) return;
    specialWord(w, p, has);
  }

  bool destinationWord(std::string_view w) {
    if (w == "fonttbl") {
      state().destination = Destination::FontTable;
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
    } else if (isSkippedDestination(w)) {
      state().destination = Destination::Skip;
    } else {
      return false;
    }
    return true;
  }

  // A header or footer group belongs to the section being read; a second one of the same
  // kind replaces the first.
  void enterStory(StoryKind kind) {
    // A header inside a header, or one in any destination other than text, is skipped.
    if (state().story != 0 || state().destination != Destination::Text) {
      state().destination = Destination::Skip;  // no header inside a header
      return;
    }
    // Slot values: 0 means doc_.header, 1 means doc_.footer, and n of 2 or more means
    // doc_.stories[n - 2]. Only the first section's plain header and footer use 0 and 1. For
    // example, the first extra story makes doc_.stories one long and takes slot 2, which is
    // stories[0].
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
    // A second group of the same kind in a section reuses the slot, and clearing the blocks makes
    // it replace the first one.
    blocks.clear();
    builders_.push_back(std::make_unique<StoryBuilder>(blocks));
    // Table definitions inside headers and footers start empty for each group, and the body's
    // definitions in rowDefs_[0] are left alone.
    for (auto& def : rowDefs_[1]) def.reset();
    state().story = builders_.size() - 1;
    state().destination = Destination::Text;
    state().para = ParaFormat{};
    state().inTable = false;
    state().nesting = 0;
  }

  void fontTableWord(const Token& token) {
    // Each \fN starts a new entry with charset 1 until \fcharset sets another value. Past
    // kMaxFonts, new entries are ignored.
    if (token.word == "f" && token.hasParam) {
      if (doc_.fonts.size() >= kMaxFonts) return;
      doc_.fonts.push_back(FontEntry{token.param, {}, 1});
      fontIndex_ = static_cast<int>(doc_.fonts.size()) - 1;
      cachedFont_ = -1;
    } else if (token.word == "fcharset" && fontIndex_ >= 0) {
      doc_.fonts[static_cast<std::size_t>(fontIndex_)].charset = token.param;
      cachedFont_ = -1;
    }
  }

  // Components arrive as \red, \green and \blue words; an entry that gives none is auto.
  void colorTableWord(const Token& token) {
    // Example: starting from auto, \red255 sets black then 0xFF0000, and \green128 then gives
    // 0xFF8000. A component out of 0 to 255 is clamped first.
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
    // A ';' with no component words before it stores kAutoColor for that entry.
    if (doc_.colors.size() < kMaxColors) doc_.colors.push_back(color_);
    color_ = kAutoColor;
  }

  bool documentWord(std::string_view w, int p, bool has) {
    PageSetup& page = doc_.page;
    // Flag words such as \landscape are on with no parameter or a nonzero one, and off with 0.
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
      return false;
    return true;
  }

  void setSectionPage(int& field, SectionSetup bit, int value) {
    // The setup bit records that the section sets this value itself, as opposed to taking the
    // document's.
    field = value;
    section().setup |= bit;
  }

  bool sectionWord(std::string_view w, int p, bool has) {
    Section& sec = section();
    PageSetup& page = sec.page;
    // \sectd resets the section's formatting but keeps firstBlock and the story slots.
    // columnNumber_ is not reset here.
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
      // Only while the first section is being read does headery or footery also set the document
      // page.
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
      // Definitions grow to reach \colno. For example, \colno3\colw2000 resizes defs to three and
      // sets defs[2].width to 2000.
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
    // Inside a header, footer or non-text destination, \sect only ends the paragraph.
    if (state().story != 0 || state().destination != Destination::Text) {
      endParagraph();
      return;
    }
    capturePara();
    // The body is finished before the next section's firstBlock is taken, so open tables and the
    // pending paragraph count toward this section.
    builders_[0]->finish();
    // Past kMaxSections no new section starts, and later section words modify the last one.
    if (doc_.sections.size() >= kMaxSections) return;
    Section next = section();
    next.firstBlock = doc_.body.size();
    // The new section copies the page setup but none of the header or footer slots.
    next.stories.fill(-1);
    doc_.sections.push_back(std::move(next));
    columnNumber_ = 1;
  }

  bool fieldWord(std::string_view w) {
    if (w == "field") {
      // A \field inside a non-text destination is swallowed without being numbered.
      if (state().destination != Destination::Text) return true;
      state().field = ++fieldCount_;
      instruction_.clear();
    } else if (w == "fldrslt") {
      // A result is read only in text, and only in a group that belongs to the latest field, so an
      // outer field's result after a nested field is not interpreted.
      if (state().destination == Destination::Text && state().field == fieldCount_ && fieldCount_ > 0)
        fieldResult();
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
    // An instruction outside its own field group is skipped.
    const bool own = state().field == fieldCount_ && fieldCount_ > 0;
    state().destination = own ? Destination::FieldInstruction : Destination::Skip;
  }

  // What the field's result shows: a page number computed by the layout, or the stored
  // result (for a hyperlink, leading to its target).
  void fieldResult() {
    // A recognized field kind makes the result a placeholder for a value the layout computes.
    // Otherwise a link target tags the result's characters with a link number that starts at 1,
    // which is the count of links after the push.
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
    // For example, \b and \b1 turn bold on, and \b0 turns it off.
    const bool on = !has || p != 0;
    if (w == "plain") {
      // \plain resets the format to one built from the default font, but keeps field and link, so
      // text later in a field result still belongs to it.
      const CharFormat inField = chr;  // \plain inside a field result stays part of the field
      chr = CharFormat{doc_.defaultFont};
      chr.field = inField.field;
      chr.link = inField.link;
    } else if (w == "f")
      chr.font = p;
    else if (w == "fs")
      chr.halfPoints = std::clamp(has ? p : 24, 2, kMaxHalfPoints);
    else if (w == "b")
      chr.bold = on;
    else if (w == "i")
      chr.italic = on;
    else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" || w == "ulth")
      chr.underline = on;
    else if (w == "ulnone")
      chr.underline = false;
    else
      return false;
    return true;
  }

  bool paragraphWord(std::string_view w, int p) {
    GroupState& s = state();
    ParaFormat& para = s.para;
    // \pard also drops table membership and any pending tab kind or leader.
    if (w == "pard") {
      para = ParaFormat{};
      s.inTable = false;
      s.nesting = 0;
      tabKind_ = TabKind::Left;
      tabLeader_ = TabLeader::None;
    } else if (w == "ql")
      para.alignment = Alignment::Left;
    else if (w == "qc")
      para.alignment = Alignment::Center;
    else if (w == "qr")
      para.alignment = Alignment::Right;
    else if (w == "qj")
      para.alignment = Alignment::Justify;
    else if (w == "li" || w == "lin")
      para.leftIndent = clampLength(p);
    else if (w == "ri" || w == "rin")
      para.rightIndent = clampLength(p);
    else if (w == "fi")
      para.firstIndent = clampLength(p);
    else if (w == "sb")
      para.spaceBefore = std::clamp(p, 0, kMaxLength);
    else if (w == "sa")
      para.spaceAfter = std::clamp(p, 0, kMaxLength);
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
      return false;
    return true;
  }

  void addTab(int position) {
    // Stops past kMaxTabStops are dropped, but the pending kind and leader are still reset.
    std::vector<TabStop>& tabs = state().para.tabs;
    if (tabs.size() < kMaxTabStops) tabs.push_back(TabStop{clampLength(position), tabKind_, tabLeader_});
    resetPendingTab();
  }

  void resetPendingTab() {
    tabKind_ = TabKind::Left;
    tabLeader_ = TabLeader::None;
  }

  // \itap wins when it is set. Otherwise \intbl means level 1 and neither means 0.
  int paragraphLevel() const {
    const GroupState& s = stack_.back();
    if (s.nesting > 0) return s.nesting;
    return s.inTable ? 1 : 0;
  }

  std::shared_ptr<RowDef>& rowDefSlot(int level) {
    // The body uses one set of definitions, and every header or footer shares the second set.
    return rowDefs_[state().story == 0 ? 0 : 1][static_cast<std::size_t>(level)];
  }

  // The definition being written for a level. Rows already read share the previous
  // definition; it is copied only when changed after that.
  RowDef& rowDef(int level) {
    // A row that has ended keeps a shared_ptr to the definition, so use_count is above 1. A later
    // change such as \trleft then copies it first, and the finished row keeps its old values.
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
      // \trowd starts a level-1 definition, except inside \nesttableprops, where it starts one at
      // the paragraph's level, at least 2.
      defLevel_ = state().destination == Destination::NestTableProps ? std::max(2, paragraphLevel()) : 1;
      rowDefSlot(defLevel_) = std::make_shared<RowDef>();
      side_ = BorderSide::None;
      cellDef_ = CellDef{};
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
    else if (w == "trrh")
      def().minHeight = std::clamp(p < 0 ? -p : p, 0, kMaxLength);
    else if (w == "clbrdrl")
      side_ = BorderSide::Left;
    else if (w == "clbrdrt")
      side_ = BorderSide::Top;
    else if (w == "clbrdrr")
      side_ = BorderSide::Right;
    else if (w == "clbrdrb")
      side_ = BorderSide::Bottom;
    else if (w == "trbrdrl" || w == "trbrdrt" || w == "trbrdrr" || w == "trbrdrb" || w == "trbrdrh" ||
             w == "trbrdrv")
      side_ = BorderSide::None;
    else if (w == "brdrnone" || w == "brdrnil")
      setBorder(0);
    else if (w == "brdrw")
      setBorder(std::clamp(p, 1, 1000));
    else if (w.size() > 4 && w.substr(0, 4) == "brdr") {
      // Any other \brdr word, which names a style, gives a chosen side that has no width yet a
      // width of 10. A width set earlier by \brdrw is kept.
      if (Border* border = borderOfSide(); border != nullptr && border->width == 0) border->width = 10;
    } else if (w == "cellx") {
      // \cellx ends one cell's definition. The next cell starts with no borders and no side
      // chosen.
      cellDef_.right = clampLength(p);
      RowDef& row = def();
      if (row.cells.size() < kMaxCells) row.cells.push_back(cellDef_);
      cellDef_ = CellDef{};
      side_ = BorderSide::None;
    } else {
      return false;
    }
    return true;
  }

  Border* borderOfSide() {
    switch (side_) {
      case BorderSide::Left:
        return &cellDef_.left;
      case BorderSide::Top:
        return &cellDef_.top;
      case BorderSide::Right:
        return &cellDef_.rightBorder;
      case BorderSide::Bottom:
        return &cellDef_.bottom;
      default:
        return nullptr;
    }
  }

  void setBorder(int width) {
    // With no side chosen, border widths are ignored.
    if (Border* border = borderOfSide()) border->width = width;
  }

  // Words that none of the handlers recognize end here and are ignored.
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
    // A negative parameter is a 16-bit value written as signed. For example, -4064 becomes 61472.
    // Zero, surrogates and values above 0x10FFFF become U+FFFD.
    int64_t code = value < 0 ? int64_t{value} + 65536 : int64_t{value};
    const bool valid = code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    character(valid ? static_cast<char32_t>(code) : U'\uFFFD');
    // The skip count is set after the character is added, so only the bytes that follow are
    // dropped.
    skipCount_ = state().unicodeSkip;
  }

  void capturePara() {
    // A paragraph takes the paragraph and character formats in effect at its ending mark, not
    // those at its start.
    Paragraph& para = story().paragraph();
    para.format = state().para;
    para.markFormat = state().chr;
  }

  void endParagraph() {
    // Outside text, including in \nesttableprops, \par ends nothing.
    if (state().destination != Destination::Text) return;
    capturePara();
    story().endParagraph(paragraphLevel());
  }

  void endCell(int level) {
    // Cells and rows can also end inside \nesttableprops, where nested tables write them.
    if (state().destination != Destination::Text && state().destination != Destination::NestTableProps)
      return;
    capturePara();
    story().endCell(level);
  }

  void endRow(int level) {
    if (state().destination != Destination::Text && state().destination != Destination::NestTableProps)
      return;
    capturePara();
    std::shared_ptr<RowDef>& def = rowDefSlot(level);
    // A row ended with no \trowd gets an empty definition, which stays in the slot for later rows.
    if (!def) def = std::make_shared<RowDef>();  // a row with no definition gets an empty one
    story().endRow(level, def);
  }

  Document& doc_;
  // The body's builder and one for each header or footer group open; a group's builder
  // goes when the group closes.
  std::vector<std::unique_ptr<StoryBuilder>> builders_;
  std::vector<GroupState> stack_;
  // Definitions per nesting level: index 0 is the body and index 1 is every header or footer.
  std::array<std::array<std::shared_ptr<RowDef>, kMaxTableNesting + 1>, 2> rowDefs_{};  // body, header
  // The level that table words after the last \trowd describe.
  int defLevel_ = 1;
  // The cell side that the next border words apply to, and the cell definition \cellx will add.
  BorderSide side_ = BorderSide::None;
  CellDef cellDef_;
  TabKind tabKind_ = TabKind::Left;
  TabLeader tabLeader_ = TabLeader::None;
  // Index into doc_.fonts of the entry whose name is being read, or -1 between entries.
  int fontIndex_ = -1;
  Rgb color_ = kAutoColor;
  // Key and results of decode()'s cache. cachedFont_ -1 forces a lookup.
  int cachedFont_ = -1;
  int cachedCodePage_ = 0;
  int cachedFontCodePage_ = 1252;
  SymbolFont cachedSymbol_ = SymbolFont::None;
  int codePage_ = 1252;
  int skipCount_ = 0;
  // Groups opened past kMaxGroupDepth, which have no stack entry of their own.
  std::size_t sharedDepth_ = 0;
  bool starPending_ = false;
  int columnNumber_ = 1;  // \colno: the column \colw and \colsr describe
  // Count of \field words in text, used as the number of the latest field.
  int fieldCount_ = 0;
  std::string instruction_;  // of the field fieldCount_
  bool fieldShown_ = true;   // the page-number field being read has placed its placeholder
  char placeholder_ = '#';   // and which one
};

}  // namespace

// The document is built in place through the Reader and returned once reading has finished every
// story and section.
Document readRtf(std::string_view rtf) {
  Document doc;
  Reader reader(doc);
  reader.read(rtf);
  return doc;
}

}  // namespace quillo::engine
