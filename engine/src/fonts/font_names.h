// What stands in for the fonts documents name: the standard PostScript and Windows
// families have metric-compatible free faces; for other names the font table's class,
// pitch and PANOSE number tell serif, sans serif and monospaced apart.
#pragma once

#include <string>
#include <string_view>

#include "document/document.h"
#include "fonts/font_book.h"

namespace quillo::engine {

// The metric-compatible family for a standard name (Helvetica, Times-Roman, Courier,
// Arial, "Times New Roman", "Courier New", ArialMT …); a PostScript style suffix such
// as "-BoldOblique" adds to bold and italic. Empty for any other name.
std::string metricCompatibleFamily(std::string_view name, bool& bold, bool& italic);

// The kind of face a font table entry asks for, for a name that is not installed.
FontKind fontKindOf(const FontEntry& entry);

}  // namespace quillo::engine
