/*
 * Turns the footnote numbers a line's marks call for into lines laid out for the foot of a page,
 * gives the number a mark shows, and draws the separator above the notes. layoutFootnotes lays
 * each footnote's blocks into a private Flow and then flattens its items, table rows included,
 * into plain boxes. drawFootnoteSeparator draws inside the room kFootnoteSeparator reserves.
 */
#include "layout/footnotes.h"

#include "layout/block_layout.h"
#include "layout/number_format.h"

namespace quillo::engine {

// Notes are 1-based indexes into doc.footnotes; zero, negative or past-the-end numbers give an
// empty string.
std::string noteNumber(int note, const Document& doc) {
  if (note <= 0 || static_cast<std::size_t>(note) > doc.footnotes.size()) return {};
  const Footnote& footnote = doc.footnotes[static_cast<std::size_t>(note) - 1];
  return formatNumber(footnote.number, footnote.endnote ? doc.endnoteFormat : doc.footnoteFormat);
}

std::shared_ptr<const NoteLines> layoutFootnotes(const std::vector<int>& notes, int width,
                                                 LayoutContext& context) {
  const Document& doc = context.doc();
  Flow flow;
  for (const int note : notes) {
    if (note <= 0 || static_cast<std::size_t>(note) > doc.footnotes.size()) continue;
    const Footnote& footnote = doc.footnotes[static_cast<std::size_t>(note) - 1];
    if (!footnote.endnote) layoutBlocks(footnote.blocks, width, 1, context, flow);
  }
  // Null when every number was unknown or an endnote.
  if (flow.items.empty()) return nullptr;
  auto lines = std::make_shared<NoteLines>();
  for (FlowItem& item : flow.items) {
    const int h = item.height();
    // The height is read before a row's drawing is moved out; the local flow is dropped after
    // this.
    lines->lines.push_back(Box{h, item.row ? item.row->takeDrawing() : std::move(item.box.content)});
    lines->height += h;
  }
  return lines;
}

// As word processors draw them by default: a quarter of the column, the whole column above
// a continued note.
void drawFootnoteSeparator(Fragment& out, float y, int width, bool continued) {
  // The rule runs through the middle of the separator's room: with 240 twips it sits 120 below y,
  // and in a 9360-twip column it is 2340 long, or 9360 when continued.
  const float middle = y + static_cast<float>(kFootnoteSeparator) / 2;
  out.rules.push_back(RuleItem{0, middle, static_cast<float>(width) / (continued ? 1 : 4), middle, 10});
}

}  // namespace quillo::engine
