// Reads the font names out of the "\fonttbl" group of a page set-up text.
#pragma once

#include <string_view>

#include "quillo/rtf/rtf_font.h"

namespace quillo {

// Appends the fonts "\f0", "\f1", ... in this order, stopping at the first number that
// is missing or lies after the table's "}}". Not an RTF parser: a name is what stands
// between the blank after the entry's last control word and the ";".
void ReadFontTable(std::string_view sFontTable, RTFFontTable& fonts);

}  // namespace quillo
