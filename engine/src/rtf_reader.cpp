#include "quillo_engine/rtf_reader.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "codepages.h"
#include "picture_reader.h"
#include "story_builder.h"
#include "symbol_fonts.h"
#include "tokenizer.h"
#include "utf8.h"

namespace quillo::engine {
namespace {

// A shape's instructions are read only for its picture: the name of each property
// (ShapeName) and the value of a picture property (ShapeValue). Of an embedded object
// only its result is read, the picture that shows it.
enum class Destination {
  Text,
  FontTable,
  ColorTable,
  NestTableProps,
  Skip,
  Picture,
  Object,
  ShapeInstance,
  ShapeName,
  ShapeValue
};
enum class Story { Body = 0, Header = 1, Footer = 2 };
enum class BorderSide { None, Left, Top, Right, Bottom };

// Limits that keep absurd parameters from overflowing the layout arithmetic.
constexpr int kMaxLength = 1'000'000;  // twips, about 17.6 metres
constexpr int kMaxHalfPoints = 3276;
constexpr std::size_t kMaxFonts = 1000;
constexpr std::size_t kMaxColors = 4096;
constexpr std::size_t kMaxCells = 10000;
constexpr std::size_t kMaxTabStops = 64;      // as many as Word keeps per paragraph
constexpr std::size_t kMaxGroupDepth = 1024;  // bounds the memory of the group stack

int clampLength(int32_t value) { return std::clamp<int32_t>(value, -kMaxLength, kMaxLength); }

struct GroupState {
  Destination destination = Destination::Text;
  Story story = Story::Body;
  CharFormat chr;
  ParaFormat para;
  bool inTable = false;
  int nesting = 0;  // \itap
  int unicodeSkip = 1;
};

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
  explicit Reader(Document& doc)
      : doc_(doc), stories_{StoryBuilder(doc.body), StoryBuilder(doc.header), StoryBuilder(doc.footer)} {
    stack_.emplace_back();
  }

  void read(std::string_view rtf) {
    Tokenizer tokenizer(rtf);
    for (Token token = tokenizer.next(); token.kind != TokenKind::End; token = tokenizer.next())
      handle(token);
    for (StoryBuilder& story : stories_) story.finish();
  }

 private:
  GroupState& state() { return stack_.back(); }
  StoryBuilder& story() { return stories_[static_cast<int>(state().story)]; }

  void handle(const Token& token) {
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
    if (closing.destination == Destination::Picture && state().destination != Destination::Picture)
      endPicture(closing);
    if (closing.destination == Destination::ShapeInstance &&
        state().destination != Destination::ShapeInstance)
      endShape(closing);
    if (closing.story != state().story) {
      StoryBuilder& builder = stories_[static_cast<int>(closing.story)];
      builder.paragraph().format = closing.para;
      builder.paragraph().markFormat = closing.chr;
      builder.finish(true);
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
      case Destination::ShapeName:
        if (shapeName_.size() < 32) shapeName_.push_back(static_cast<char>(b));
        break;
      case Destination::ShapeValue:
        if (shapeNumber_ != nullptr && b >= '0' && b <= '9')
          *shapeNumber_ = std::min(*shapeNumber_ * 10 + (b - '0'), 99);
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
    if (state().destination != Destination::Text) return;
    if (c == 0) return;
    Paragraph& para = story().paragraph();
    if (para.runs.empty() || !(para.runs.back().format == state().chr) || para.runs.back().picture) {
      para.runs.push_back(Run{state().chr, {}, {}});
    }
    appendUtf8(para.runs.back().text, c);
    story().noteText(c != U' ' && c != kPageBreakChar);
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
    if (starred) {
      if (w == "shppict") return;  // the picture itself: read, while \nonshppict is skipped
      if (w == "shpinst" && state().destination == Destination::Text) {
        state().destination = Destination::ShapeInstance;
        return;
      }
      state().destination = w == "nesttableprops" ? Destination::NestTableProps : Destination::Skip;
      return;
    }
    if (state().destination == Destination::Skip) return;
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
    if (destinationWord(w)) return;
    const int p = token.param;
    const bool has = token.hasParam;
    if (documentWord(w, p, has)) return;
    if (characterWord(w, p, has)) return;
    if (paragraphWord(w, p)) return;
    if (tableWord(w, p)) return;
    specialWord(w, p, has);
  }

  bool destinationWord(std::string_view w) {
    if (w == "fonttbl") {
      state().destination = Destination::FontTable;
    } else if (w == "colortbl") {
      state().destination = Destination::ColorTable;
      color_ = kAutoColor;
    } else if (w == "header" || w == "headerl" || w == "headerr") {
      enterStory(Story::Header);
    } else if (w == "footer" || w == "footerl" || w == "footerr") {
      enterStory(Story::Footer);
    } else if (w == "nesttableprops") {
      state().destination = Destination::NestTableProps;
    } else if (w == "pict") {
      beginPicture(false);
    } else if (w == "object") {
      state().destination =
          state().destination == Destination::Text ? Destination::Object : Destination::Skip;
    } else if (w == "shp") {
      shape_ = Shape{};
    } else if (w == "shprslt") {
      // The shape drawn as the program that wrote it could; its picture is read already.
      if (shape_.placed) state().destination = Destination::Skip;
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
      if (!shape_.picture) shape_.picture = picture_.finish(doc_.notes);
      return;
    }
    placePicture(closing.story, picture_.finish(doc_.notes));
  }

  void placePicture(Story story, std::shared_ptr<const InlinePicture> picture) {
    StoryBuilder& builder = stories_[static_cast<int>(story)];
    builder.paragraph().runs.push_back(Run{state().chr, {}, std::move(picture)});
    builder.noteText(true);
  }

  // A shape's picture in its box, floating where text does not wrap around it and its
  // place is given from its paragraph; anywhere else in the text where it is anchored.
  void endShape(const GroupState& closing) {
    if (!shape_.picture || shape_.placed) return;
    shape_.placed = true;
    auto picture = std::make_shared<InlinePicture>(*shape_.picture);
    if (shape_.right > shape_.left && shape_.bottom > shape_.top) {
      picture->width = shape_.right - shape_.left;
      picture->height = shape_.bottom - shape_.top;
    }
    // Where \shpbxignore or \shpbyignore stand, the posrelh and posrelv properties say.
    const char across =
        shape_.posRelH < 0 || !shape_.ignoreX ? shape_.across : "mpcx"[std::min(shape_.posRelH, 3)];
    const char down =
        shape_.posRelV < 0 || !shape_.ignoreY ? shape_.down : "mpal"[std::min(shape_.posRelV, 3)];
    if (shape_.wrap == 3 && down == 'a' && across != 'x') {
      picture->floating = true;
      picture->fromPaperEdge = across == 'p';
      picture->left = shape_.left;
      picture->top = shape_.top;
    }
    placePicture(closing.story, std::move(picture));
  }

  // Words of a shape's instructions: its box, and its properties' names and values.
  void shapeWord(const Token& token) {
    const std::string_view w = token.word;
    const int p = clampLength(token.param);
    if (w == "sn") {
      state().destination = Destination::ShapeName;
      shapeName_.clear();
    } else if (w == "sv") {
      state().destination = Destination::ShapeValue;
      shapeNumber_ = shapeName_ == "posrelh"   ? &shape_.posRelH
                     : shapeName_ == "posrelv" ? &shape_.posRelV
                                               : nullptr;
      if (shapeNumber_ != nullptr) *shapeNumber_ = 0;
    } else if (w == "shpwr") {
      shape_.wrap = p;
    } else if (w == "shpbxcolumn" || w == "shpbxmargin" || w == "shpbxpage") {
      shape_.across = w == "shpbxcolumn" ? 'c' : w == "shpbxmargin" ? 'm' : 'p';
    } else if (w == "shpbypara" || w == "shpbymargin" || w == "shpbypage") {
      shape_.down = w == "shpbypara" ? 'a' : w == "shpbymargin" ? 'm' : 'p';
    } else if (w == "shpbxignore") {
      shape_.ignoreX = true;
    } else if (w == "shpbyignore") {
      shape_.ignoreY = true;
    } else if (w == "pict" && state().destination == Destination::ShapeValue && shapeName_ == "pib") {
      beginPicture(true);
    } else if (w == "shpleft") {
      shape_.left = p;
    } else if (w == "shptop") {
      shape_.top = p;
    } else if (w == "shpright") {
      shape_.right = p;
    } else if (w == "shpbottom") {
      shape_.bottom = p;
    }
  }

  void enterStory(Story target) {
    state().story = target;
    state().destination = Destination::Text;
    state().para = ParaFormat{};
    state().inTable = false;
    state().nesting = 0;
  }

  void fontTableWord(const Token& token) {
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
    else if (w == "paperw" || w == "pgwsxn")
      page.paperWidth = clampLength(p);
    else if (w == "paperh" || w == "pghsxn")
      page.paperHeight = clampLength(p);
    else if (w == "margl" || w == "marglsxn")
      page.marginLeft = clampLength(p);
    else if (w == "margr" || w == "margrsxn")
      page.marginRight = clampLength(p);
    else if (w == "margt" || w == "margtsxn")
      page.marginTop = clampLength(p);
    else if (w == "margb" || w == "margbsxn")
      page.marginBottom = clampLength(p);
    else if (w == "headery")
      page.headerY = clampLength(p);
    else if (w == "footery")
      page.footerY = clampLength(p);
    else if (w == "landscape" || w == "lndscpsxn")
      page.landscape = !has || p != 0;
    else
      return false;
    return true;
  }

  bool characterWord(std::string_view w, int p, bool has) {
    CharFormat& chr = state().chr;
    const bool on = !has || p != 0;
    if (w == "plain")
      chr = CharFormat{doc_.defaultFont};
    else if (w == "f")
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
    return rowDefs_[static_cast<int>(state().story)][static_cast<std::size_t>(level)];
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
      if (Border* border = borderOfSide(); border != nullptr && border->width == 0) border->width = 10;
    } else if (w == "cellx") {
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
    if (Border* border = borderOfSide()) border->width = width;
  }

  void specialWord(std::string_view w, int p, bool has) {
    if (w == "par" || w == "sect")
      endParagraph();
    else if (w == "tab")
      character(kTabChar);
    else if (w == "line")
      character(kLineBreakChar);
    else if (w == "page")
      character(kPageBreakChar);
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

  void endParagraph() {
    if (state().destination != Destination::Text) return;
    capturePara();
    story().endParagraph(paragraphLevel());
  }

  void endCell(int level) {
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
    if (!def) def = std::make_shared<RowDef>();  // a row with no definition gets an empty one
    story().endRow(level, def);
  }

  Document& doc_;
  std::array<StoryBuilder, 3> stories_;
  std::vector<GroupState> stack_;
  std::array<std::array<std::shared_ptr<RowDef>, kMaxTableNesting + 1>, 3> rowDefs_{};
  int defLevel_ = 1;
  BorderSide side_ = BorderSide::None;
  CellDef cellDef_;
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
  struct Shape {
    int left = 0, top = 0, right = 0, bottom = 0;
    int wrap = 0;  // \shpwr
    // Measured from: c(olumn), m(argin), p(age), (paragr)a(ph), l(ine), x: the character;
    // ?: not said.
    char across = 'c', down = '?';
    bool ignoreX = false, ignoreY = false;
    int posRelH = -1, posRelV = -1;
    std::shared_ptr<const InlinePicture> picture;
    bool placed = false;  // its picture is in the text
  } shape_;
  std::string shapeName_;       // of the shape property being read
  int* shapeNumber_ = nullptr;  // where the value read goes, for a number the reader uses
  std::size_t sharedDepth_ = 0;
  bool starPending_ = false;
};

}  // namespace

Document readRtf(std::string_view rtf) {
  Document doc;
  Reader reader(doc);
  reader.read(rtf);
  return doc;
}

}  // namespace quillo::engine
