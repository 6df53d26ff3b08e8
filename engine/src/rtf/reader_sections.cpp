/*
 * Manages sections and header or footer stories. enterStory sends text into a story's block list
 * by pushing a new StoryBuilder and pointing the group's story at it. Slots 0 and 1 are
 * doc_.header and doc_.footer, used by the first section, and higher slots index doc_.stories
 * offset by 2. sectionWord edits the current section and records the page settings it sets in a
 * setup bitmask. \sect calls endSection, which finishes the body builder and starts a new section
 * that copies the current one's settings.
 */
#include "rtf/reader.h"

namespace quillo::engine {

void RtfReader::enterStory(StoryKind kind) {
  // A story group inside another story, or outside body text, is skipped whole.
  if (state().story != 0 || state().destination != Destination::Text) {
    state().destination = Destination::Skip;  // no header inside a header
    return;
  }
  int& slot = section().stories[static_cast<std::size_t>(kind)];
  if (slot < 0) {
    // Only the first section's header and footer use the fixed slots.
    const bool first = doc_.sections.size() == 1;
    if (first && kind == StoryKind::Header) {
      slot = 0;
    } else if (first && kind == StoryKind::Footer) {
      slot = 1;
    } else if (doc_.stories.size() < kMaxStories) {
      doc_.stories.emplace_back();
      // The slot is the new size plus 1, so index slot-2 is the entry just added. For example, the
      // first extra story gives size 1, slot 2 and index 0.
      slot = static_cast<int>(doc_.stories.size()) + 1;
    } else {
      state().destination = Destination::Skip;
      return;
    }
  }
  std::vector<Block>& blocks = slot == 0   ? doc_.header
                               : slot == 1 ? doc_.footer
                                           : doc_.stories[static_cast<std::size_t>(slot) - 2];
  // A second group of the same kind in the same section replaces the earlier content.
  blocks.clear();
  builders_.push_back(std::make_unique<StoryBuilder>(blocks));
  // The row definitions in rowDefs_[1] are reset so that a table inside the story does not pick up
  // earlier row settings.
  for (auto& def : rowDefs_[1]) def.reset();
  // The story index is nonzero, so a story word inside this group is skipped.
  state().story = builders_.size() - 1;
  state().destination = Destination::Text;
  state().para = ParaFormat{};
  state().inTable = false;
  state().nesting = 0;
}

void RtfReader::setSectionPage(int& field, SectionSetup bit, int value) {
  field = value;
  section().setup |= bit;
}

bool RtfReader::sectionWord(std::string_view w, int p, bool has) {
  Section& sec = section();
  PageSetup& page = sec.page;
  if (w == "sect") {
    endSection();
  } else if (w == "sectd") {
    // \sectd resets the formatting but keeps firstBlock and the story slots.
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
    // Only the one flag bit tested here is read from the parameter.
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
    setSectionPage(header ? page.headerY : page.footerY, header ? kSetHeaderY : kSetFooterY, clampLength(p));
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
    // The column count is clamped to 1..kMaxColumns.
    sec.columns.count = std::clamp(p, 1, static_cast<int>(kMaxColumns));
  } else if (w == "colsx") {
    sec.columns.space = std::clamp(p, 0, kMaxLength);
  } else if (w == "linebetcol") {
    sec.columns.lineBetween = true;
  } else if (w == "colno") {
    // \colno selects the 1-based column that the following \colw and \colsr fill.
    columnNumber_ = std::clamp(p, 1, static_cast<int>(kMaxColumns));
  } else if (w == "colw" || w == "colsr") {
    std::vector<ColumnDef>& defs = sec.columns.defs;
    // The column list grows on demand so the selected column always exists.
    if (defs.size() < static_cast<std::size_t>(columnNumber_))
      defs.resize(static_cast<std::size_t>(columnNumber_));
    ColumnDef& def = defs[static_cast<std::size_t>(columnNumber_) - 1];
    (w == "colw" ? def.width : def.spaceAfter) = std::clamp(p, 0, kMaxLength);
  } else {
    return false;
  }
  return true;
}

void RtfReader::endSection() {
  // Inside a story or another destination, \sect only ends the current paragraph.
  if (state().story != 0 || state().destination != Destination::Text) {
    endParagraph();
    return;
  }
  capturePara();
  builders_[0]->finish();
  // Past kMaxSections the body is still finished, but no new section is added.
  if (doc_.sections.size() >= kMaxSections) return;
  // The new section copies the current page, column and border settings and starts at the current
  // body size. Its story slots are set to -1, so header and footer words in it allocate new
  // stories.
  Section next = section();
  next.firstBlock = doc_.body.size();
  next.stories.fill(-1);
  doc_.sections.push_back(std::move(next));
  // Column numbering starts again at 1 for the new section.
  columnNumber_ = 1;
}

}  // namespace quillo::engine
