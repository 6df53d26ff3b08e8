/*
 * Drives the reading of an RTF text into a Document. handle takes each token from Tokenizer and
 * keeps a stack of group states: opening a group copies the top state and closing one pops it.
 * Bytes and control words go to the handler for the current destination. closeGroup runs the
 * end-of-destination work for fonts, styles, lists, pictures, shapes, field results and the
 * stories of headers, notes and shape text. textWord routes ordinary control words through a chain
 * of handlers, remembering which one took each word. read then finishes every story, anchors
 * leftover frames and completes notes and sections.
 */
#include "rtf/rtf_reader.h"

#include "rtf/reader.h"

namespace quillo::engine {

namespace {

// A destination listed here is skipped whole when destinationWord meets it without a star.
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

}  // namespace

// Builder 0 writes the body, and the first section and the base group state exist before any token
// is read.
RtfReader::RtfReader(Document& doc) : doc_(doc) {
  builders_.push_back(std::make_unique<StoryBuilder>(doc.body));
  doc_.sections.emplace_back();
  stack_.emplace_back();
}

void RtfReader::read(std::string_view rtf) {
  Tokenizer tokenizer(rtf);
  // Tokens are handled in order until the tokenizer reports End.
  for (Token token = tokenizer.next(); token.kind != TokenKind::End; token = tokenizer.next()) handle(token);
  // Stories whose groups never closed are finished from last to first, and the body after them;
  // slots already freed are passed over.
  for (std::size_t i = builders_.size(); i-- > 1;)
    if (builders_[i]) builders_[i]->finish(true);
  builders_[0]->finish();
  // Leftover frames are anchored before notes and sections are finished.
  anchorLastFrames();
  finishNotes(doc_, noteStarts_);
  finishSections(doc_);
}

void RtfReader::handle(const Token& token) {
  // A \* applies only to the next token: the flag is read and cleared before anything else, so a
  // star followed by text is forgotten.
  const bool wasStar = starPending_;
  starPending_ = false;
  switch (token.kind) {
    case TokenKind::GroupOpen:
      skipCount_ = 0;
      if (stack_.size() < kMaxGroupDepth) {
        // The new group starts as a copy of its parent's state.
        stack_.push_back(stack_.back());
        // Each group directly inside the style sheet is one style entry.
        if (state().destination == Destination::StyleSheet) beginStyle();
      } else {
        // Past kMaxGroupDepth, opens are only counted, and closeGroup takes those off first.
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
      // Inside a picture, text is hex data; elsewhere each character is handled as a byte.
      if (state().destination == Destination::Picture) {
        picture_.hex(token.word);
      } else {
        for (char c : token.word) byte(static_cast<unsigned char>(c));
      }
      break;
    case TokenKind::Binary:
      // Binary data is kept only inside a picture and dropped elsewhere.
      if (state().destination == Destination::Picture) picture_.binary(token.word);
      break;
    case TokenKind::End:
      break;
  }
}

void RtfReader::closeGroup() {
  skipCount_ = 0;
  // Counted overflow groups close first and leave the state stack untouched.
  if (sharedDepth_ > 0) {
    --sharedDepth_;
    return;
  }
  if (stack_.size() <= 1) return;  // an unbalanced brace closes nothing
  // Kept as a copy because pop_back destroys the original, and the checks below compare it with
  // the parent.
  const GroupState closing = stack_.back();
  stack_.pop_back();
  // Each end action runs only when the parent's destination differs, so only the outermost group
  // of a destination finishes it; a nested group in the font table keeps fontIndex_.
  if (closing.destination == Destination::FontTable && state().destination != Destination::FontTable)
    fontIndex_ = -1;
  // A style entry is stored when its group closes directly into the style sheet.
  if (closing.destination == Destination::StyleEntry && state().destination == Destination::StyleSheet)
    styles_.add(std::move(style_));
  if (closing.destination == Destination::StyleSheet && state().destination != Destination::StyleSheet)
    resolveStyles();
  if (closing.destination == Destination::ListTable && state().destination != Destination::ListTable) {
    // Lists are finished with the document's code page, and cachedFont_ = -1 makes decode look the
    // font up again.
    lists_.finish(doc_, codePage_);
    cachedFont_ = -1;
  }
  if (closing.destination == Destination::Picture && state().destination != Destination::Picture)
    endPicture(closing);
  if (closing.destination == Destination::ShapeInstance && state().destination != Destination::ShapeInstance)
    endShape(closing);
  if (closing.destination == Destination::ShapeChild && state().destination != Destination::ShapeChild)
    endGroupShape();
  if (closing.destination == Destination::PageFieldResult &&
      state().destination != Destination::PageFieldResult && !fieldShown_) {
    fieldShown_ = true;  // an empty result still shows the number, in the result's format
    if (state().destination == Destination::Text) placeholder(closing.chr, placeholder_);
  }
  // A group that opened its own story frees that story's builder when it closes. Its last
  // paragraph takes the group's formats and is finished.
  if (closing.story != state().story && builders_[closing.story]) {
    StoryBuilder& builder = *builders_[closing.story];
    builder.paragraph().format = closing.para;
    builder.paragraph().markFormat = closing.chr;
    builder.finish(true);
    builders_[closing.story].reset();
    // Only the last slot is removed, so the indices of other open stories stay valid; an inner
    // slot is left null.
    if (closing.story + 1 == builders_.size()) builders_.pop_back();
    listText_.clear();  // a header's label stays in the header
    listTextSize_ = 0;
  }
}

void RtfReader::byte(unsigned char b) {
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
      // Alternative font names keep at most 256 bytes and panose data at most 20 hex digits;
      // semicolons are not stored.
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
      // Only the instruction of the field numbered fieldCount_ is collected, up to kMaxInstruction
      // bytes.
      if (state().field == fieldCount_ && instruction_.size() < kMaxInstruction)
        instruction_.push_back(static_cast<char>(b));
      break;
    case Destination::PageFieldResult:
      // The first byte of a page field's result shows the placeholder once, in the current
      // character format; the bytes themselves are never kept.
      if (!fieldShown_) {
        fieldShown_ = true;
        placeholder(state().chr, placeholder_);
      }
      break;
    default:
      break;
  }
}

char32_t RtfReader::decode(unsigned char b) {
  const int number = state().chr.font;
  // Font lookups are cached per font number and document code page and redone only when either
  // changes.
  if (number != cachedFont_ || codePage_ != cachedCodePage_) {
    const FontEntry* entry = doc_.font(number);
    // A font with charset 2 decodes through the symbol table chosen by its family. An unknown font
    // number takes its code page as charset 1.
    cachedSymbol_ = entry != nullptr && entry->charset == 2 ? symbolFontFor(entry->family) : SymbolFont::None;
    cachedFontCodePage_ = codePageForCharset(entry != nullptr ? entry->charset : 1, codePage_);
    cachedFont_ = number;
    cachedCodePage_ = codePage_;
  }
  if (cachedSymbol_ != SymbolFont::None) return decodeSymbolByte(cachedSymbol_, b);
  return decodeByte(cachedFontCodePage_, b);
}

void RtfReader::character(char32_t c) {
  if (state().destination != Destination::Text) {
    otherCharacter(c);
    return;
  }
  // NUL characters are dropped.
  if (c == 0) return;
  Paragraph& para = story().paragraph();
  CharFormat ranged;
  // rangeFormat may fill ranged and return it instead of the state's format, so ranged lives until
  // the run is chosen.
  const CharFormat& format = rangeFormat(c, ranged);
  // Text joins the last run only when the formats are equal and that run is not a picture;
  // otherwise a new run starts.
  if (para.runs.empty() || !(para.runs.back().format == format) || para.runs.back().picture) {
    para.runs.push_back(Run{format, {}, {}});
  }
  appendUtf8(para.runs.back().text, c);
  // Spaces and page breaks do not count as visible text.
  story().noteText(c != U' ' && c != kPageBreakChar);
}

void RtfReader::controlSymbol(char symbol) {
  switch (symbol) {
    case '\\':
    case '{':
    case '}':
      // Escaped backslashes and braces go through byte(), so they are decoded and skipped like any
      // other text byte.
      byte(static_cast<unsigned char>(symbol));
      break;
    case '~':
      character(U'\u00A0');
      break;
    case '_':
      character(kNonBreakingHyphen);
      break;
    case '-':
      character(kSoftHyphen);
      break;
    case '*':
      // The star is applied to the next token in handle().
      starPending_ = true;
      break;
    default:
      break;
  }
}

void RtfReader::controlWord(const Token& token, bool starred) {
  const std::string_view w = token.word;
  skipCount_ = 0;
  // Inside a style entry every word, starred or not, goes to styleEntryWord.
  if (state().destination == Destination::StyleEntry) {
    styleEntryWord(token, starred);
    return;
  }
  // A starred word opens a destination. Those not handled here go to starredDestination, which
  // skips any it does not know.
  if (starred) {
    if (w == "shppict") return;  // the picture itself: read, while \nonshppict is skipped
    if (w == "shpinst" &&
        (state().destination == Destination::Text || state().destination == Destination::ShapeChild)) {
      state().destination = Destination::ShapeInstance;
      return;
    }
    if (w == "fldinst" && state().destination == Destination::Text) {
      fieldInstruction();
      return;
    }
    if (w == "footnote") {  // the office suite's export stars its notes
      enterNote();
      return;
    }
    state().destination = starredDestination(w);
    return;
  }
  // Unstarred words are ignored in skipped groups, in the style sheet outside an entry, and in a
  // child shape's group until \*\shpinst.
  if (state().destination == Destination::Skip || state().destination == Destination::StyleSheet ||
      state().destination == Destination::ShapeChild)
    return;
  // List words are tried first in every destination that gets this far.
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
    // In an object only \result leads back to text, so the object's result is read and the rest
    // skipped.
    if (w == "result") state().destination = Destination::Text;
    return;
  }
  if (state().destination == Destination::ShapeInstance || state().destination == Destination::ShapeName ||
      state().destination == Destination::ShapeValue) {
    shapeWord(token);
    return;
  }
  // Any other word is an ordinary word for text.
  textWord(w, token.param, token.hasParam);
}

// Special accepts every word, so any search that reaches it ends there.
bool RtfReader::offer(Handler handler, std::string_view w, int p, bool has) {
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

void RtfReader::textWord(std::string_view w, int p, bool has) {
  // A word seen before goes straight to the handler that took it last time.
  if (const auto known = handlers_.find(w); known != handlers_.end()) {
    offer(known->second, w, p, has);
    return;
  }
  // On first sight, handlers are tried in enum order from Destination until one takes the word.
  auto handler = Handler::Destination;
  while (!offer(handler, w, p, has)) handler = static_cast<Handler>(static_cast<int>(handler) + 1);
  // The map stops growing at kMaxKnownWords; words after that are searched each time.
  if (handlers_.size() < kMaxKnownWords) handlers_.emplace(std::string(w), handler);
}

Destination RtfReader::starredDestination(std::string_view w) const {
  const Destination current = stack_.back().destination;
  // nesttableprops, listtable and listoverridetable are read when starred, and falt and panose
  // only in the font table. Every other starred destination is skipped.
  if (w == "nesttableprops") return Destination::NestTableProps;
  if (w == "listtable") return Destination::ListTable;
  if (w == "listoverridetable") return Destination::ListOverrideTable;
  if (current == Destination::FontTable && w == "falt") return Destination::FontAlt;
  if (current == Destination::FontTable && w == "panose") return Destination::FontPanose;
  return Destination::Skip;
}

bool RtfReader::destinationWord(std::string_view w) {
  if (w == "fonttbl") {
    state().destination = Destination::FontTable;
  } else if (w == "stylesheet") {
    state().destination = Destination::StyleSheet;
  } else if (w == "colortbl") {
    state().destination = Destination::ColorTable;
    // The color being built starts as automatic in each color table.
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
    // An object is read only from text; elsewhere its group is skipped.
    state().destination = state().destination == Destination::Text ? Destination::Object : Destination::Skip;
  } else if (w == "footnote") {
    enterNote();
  } else if (w == "shp" || w == "shpgrp") {
    // A shape that starts while another is open is skipped whole; only one top-level shape is
    // built at a time.
    if (shapes_.open()) {
      state().destination = Destination::Skip;  // a shape in another one's text
    } else {
      shapes_.begin(w == "shpgrp");
    }
  } else if (w == "shprslt") {
    // The shape drawn as the program that wrote it could; read only where ours shows nothing.
    if (shapes_.placed()) state().destination = Destination::Skip;
  } else if (isSkippedDestination(w)) {
    state().destination = Destination::Skip;
  } else {
    // Not a destination, so textWord moves on to the next handler.
    return false;
  }
  return true;
}

void RtfReader::specialWord(std::string_view w, int p, bool has) {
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

void RtfReader::unicode(int32_t value) {
  int64_t code = value < 0 ? int64_t{value} + 65536 : int64_t{value};
  // Zero, values past 0x10FFFF and surrogate halves become U+FFFD.
  const bool valid = code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
  character(valid ? static_cast<char32_t>(code) : U'\uFFFD');
  // The next unicodeSkip bytes are the fallback, and byte() skips them.
  skipCount_ = state().unicodeSkip;
}

void RtfReader::capturePara() {
  Paragraph& para = story().paragraph();
  para.format = state().para;
  para.markFormat = state().chr;
}

// A framed paragraph of the body goes into its frame; the next paragraph anchors the frame.
void RtfReader::endParagraph() {
  // Outside text the paragraph mark is ignored.
  if (state().destination != Destination::Text) return;
  capturePara();
  labelParagraph();
  // Only a body paragraph outside any table goes into an active frame.
  const bool framed = frames_.active() && state().story == 0 && paragraphLevel() == 0;
  if (!framed) {
    std::vector<Run> anchored;
    // Frames waiting for an anchor go at the start of this paragraph, before its text, in the
    // current character format.
    for (auto& frame : frames_.anchor()) anchored.push_back(Run{state().chr, {}, std::move(frame)});
    std::vector<Run>& runs = story().paragraph().runs;
    runs.insert(runs.begin(), std::make_move_iterator(anchored.begin()),
                std::make_move_iterator(anchored.end()));
  }
  story().endParagraph(paragraphLevel());
  // The framed paragraph is ended as usual, then moved from the body into the frame.
  if (framed && !doc_.body.empty()) {
    frames_.add(std::move(doc_.body.back()));
    doc_.body.pop_back();
  }
}

// Frames at the end of the body, with no paragraph after them to anchor them, go with the
// last paragraph; after a table, with an empty one.
void RtfReader::anchorLastFrames() {
  std::vector<std::shared_ptr<const InlinePicture>> frames = frames_.anchor();
  if (frames.empty()) return;
  // An empty body, or one ending in a table or other block that is not a paragraph, gets an empty
  // paragraph to hold the frames.
  if (doc_.body.empty() || !doc_.body.back().paragraph) {
    Block block;
    block.paragraph = std::make_unique<Paragraph>();
    doc_.body.push_back(std::move(block));
  }
  Paragraph& last = *doc_.body.back().paragraph;
  std::vector<Run> anchored;
  // Frame runs take the last paragraph's mark format.
  for (auto& frame : frames) anchored.push_back(Run{last.markFormat, {}, std::move(frame)});
  last.runs.insert(last.runs.begin(), std::make_move_iterator(anchored.begin()),
                   std::make_move_iterator(anchored.end()));
}

// The reader writes into doc by reference and is dropped once the whole text is read.
Document readRtf(std::string_view rtf) {
  Document doc;
  RtfReader reader(doc);
  reader.read(rtf);
  return doc;
}

}  // namespace quillo::engine
