/*
 * Collects style sheet entries and applies styles to the group state when text names them.
 * beginStyle starts each entry group. styleEntryWord records the entry's kind, number, base and
 * raw control words in style_, and closeGroup adds the entry to styles_. When the style sheet
 * closes, resolveStyles replays each style's words through the ordinary handlers to compute its
 * formats. styleWord then applies those formats for \s, \cs and \yts.
 */
#include "rtf/reader.h"

namespace quillo::engine {

void RtfReader::beginStyle() {
  state().destination = Destination::StyleEntry;
  // Resets style_ so words from the previous entry do not carry into this one.
  style_ = Style{};
}

void RtfReader::styleEntryWord(const Token& token, bool starred) {
  const std::string_view w = token.word;
  if (w == "s" || w == "cs" || w == "ts") {
    // \s, \cs and \ts share one number field; the kind says which set of styles the number belongs
    // to.
    style_.kind = w == "s" ? StyleKind::Paragraph : w == "cs" ? StyleKind::Character : StyleKind::Table;
    style_.number = token.param;
  } else if (w == "sbasedon") {
    style_.basedOn = token.param;
  } else if (starred) {
    // A starred word inside an entry skips the rest of its group, so nothing in that group becomes
    // a style word.
    state().destination = Destination::Skip;
  } else if (style_.words.size() < 1024) {
    style_.words.push_back(StyleWord{std::string(w), token.param, token.hasParam});
  }
}

void RtfReader::resolveStyles() {
  styles_.resolve(CharFormat{doc_.defaultFont},
                  [this](const std::vector<StyleWord>& words, CharFormat& chr, ParaFormat& para) {
                    // The replay runs on a temporary state pushed onto stack_. The handlers write
                    // to state(), so they change this style's formats and not the document's.
                    GroupState replay;
                    replay.chr = chr;
                    replay.para = para;
                    stack_.push_back(replay);
                    replaying_ = true;
                    // Pending tab state is cleared before and after the replay, so it stays within
                    // one style.
                    resetPendingTab();
                    // A word not taken as a character word is offered as a paragraph word; if
                    // neither takes it, it is ignored.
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

bool RtfReader::styleWord(std::string_view w, int p) {
  GroupState& s = state();
  if (w == "s") {
    s.style = p;
    if (const Style* style = styles_.find(StyleKind::Paragraph, p)) {
      // A known paragraph style replaces both formats whole. An unknown number still sets the
      // paragraph's style number below.
      s.para = style->givenPara;
      s.chr = style->givenChr;
    }
    s.para.style = p;
  } else if (w == "cs") {
    // A character style adds its fields to the current character format instead of replacing it.
    if (const Style* style = styles_.find(StyleKind::Character, p)) StyleSheet::applyFields(*style, s.chr);
  } else if (w == "yts") {
    // Over the paragraph's style and the defaults, under what the paragraph says itself.
    if (const Style* style = styles_.find(StyleKind::Table, p)) {
      // The paragraph's own style formats go to applyFields with the table style, or plain
      // defaults when that style is unknown.
      const Style* own = styles_.find(StyleKind::Paragraph, s.style);
      const CharFormat plainChar{doc_.defaultFont};
      const ParaFormat plainPara;
      StyleSheet::applyFields(*style, s.chr, own != nullptr ? &own->givenChr : &plainChar);
      StyleSheet::applyFields(*style, s.para, own != nullptr ? &own->givenPara : &plainPara);
    }
  } else {
    // Not a style word; textWord's chain offers it to the next handler.
    return false;
  }
  return true;
}

}  // namespace quillo::engine
