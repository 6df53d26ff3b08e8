// Footnotes at the foot of the page: the notes a line's marks call for, laid out for the
// page that line goes on, and the rule above them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "layout/flow.h"
#include "layout/layout_context.h"

namespace quillo::engine {

// The text of the footnotes numbered in `notes` (1 + index into Document::footnotes; endnotes
// and unknown numbers left out), one under the other in a column `width` wide; null for none.
std::shared_ptr<const NoteLines> layoutFootnotes(const std::vector<int>& notes, int width,
                                                 LayoutContext& context);

// The number a note's mark shows.
std::string noteNumber(int note, const Document& doc);

// Room the separator takes above a page's first footnote, and its drawing at the top of
// that room in a column `width` wide: a short rule, or one across the column above notes
// continued from the page before.
inline constexpr int kFootnoteSeparator = 240;
void drawFootnoteSeparator(Fragment& out, float y, int width, bool continued = false);

}  // namespace quillo::engine
