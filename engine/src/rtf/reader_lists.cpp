/*
 * Handles the list table, the list override table and the list text destinations. Words inside
 * them go to lists_, and characters go either to the level text or to listText_, which holds the
 * literal label gathered from \listtext. labelParagraph then labels the finished paragraph. It
 * prefers the label that lists_ builds from the paragraph's list and level, falls back to the
 * literal text, and clears the gathered text in both cases.
 */
#include "rtf/reader.h"

namespace quillo::engine {

void RtfReader::otherCharacter(char32_t c) {
  if (state().destination == Destination::LevelText) {
    lists_.levelTextChar(c);
  } else if (state().destination == Destination::ListText && c != 0 && listTextSize_ < kMaxListText) {
    // Breaks become spaces. Characters in the same format share a run, and a new run starts when
    // the format changes. NUL characters and anything past kMaxListText are dropped.
    if (c == kPageBreakChar || c == kLineBreakChar) c = U' ';
    if (listText_.empty() || !(listText_.back().format == state().chr))
      listText_.push_back(Run{state().chr, {}, {}});
    appendUtf8(listText_.back().text, c);
    ++listTextSize_;
  }
}

// Returns true to consume every word inside these destinations, and false elsewhere so the caller
// handles the word.
bool RtfReader::listWord(const Token& token) {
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
    // These destinations swallow every word.
    case Destination::LevelNumbers:
    case Destination::FontAlt:
    case Destination::FontPanose:
      return true;
    default:
      return false;
  }
}

void RtfReader::labelParagraph() {
  Paragraph& para = story().paragraph();
  const int level = para.format.listLevel;
  if (para.format.list > 0 &&
      lists_.label(static_cast<int>(state().story), para.format, para.markFormat, doc_, para.label)) {
    const ListLevel* def = lists_.level(para.format.list, level);
    para.labelAlignment = def->alignment;
    // A level's indents apply only where the paragraph has not given its own \li or \fi since
    // \pard.
    if (def->leftIndent && !state().leftIndentSet) para.format.leftIndent = *def->leftIndent;
    if (def->firstIndent && !state().firstIndentSet) para.format.firstIndent = *def->firstIndent;
    // When the label is followed by a tab, the level's tab stop is added, unless a stop already
    // sits at that position or the limit is reached.
    if (def->tab && def->follow == LevelFollow::Tab &&
        std::none_of(para.format.tabs.begin(), para.format.tabs.end(),
                     [&](const TabStop& t) { return t.position == *def->tab; }) &&
        para.format.tabs.size() < kMaxTabStops)
      para.format.tabs.push_back(TabStop{*def->tab, TabKind::Left, TabLeader::None});
  } else if (!listText_.empty()) {
    para.label = std::move(listText_);
  }
  // The gathered text is cleared even when the computed label was used instead of it.
  listText_.clear();
  listTextSize_ = 0;
}

}  // namespace quillo::engine
