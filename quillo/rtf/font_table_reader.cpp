#include "quillo/rtf/font_table_reader.h"

#include <optional>
#include <string>

#include "quillo/rtf/units.h"

namespace quillo {
namespace {

constexpr size_t npos = std::string_view::npos;

// Reads one entry from its "\f"; returns the name and the position of its ";", or
// nullopt when the text ends first (an entry without ";" or a "\" without a blank
// after it is not recorded).
std::optional<std::pair<std::string, size_t>> ReadFontName(std::string_view text, size_t at) {
  std::string name;
  while (at < text.size()) {
    const char c = text[at];
    if (c == ';') return std::make_pair(std::move(name), at);
    if (c == '\\') {
      name.clear();
      const size_t blank = text.find(' ', at);
      if (blank == npos) return std::nullopt;
      at = blank + 1;
      continue;
    }
    name += c;
    ++at;
  }
  return std::nullopt;
}

}  // namespace

void ReadFontTable(std::string_view sFontTable, RTFFontTable& fonts) {
  const size_t table = sFontTable.find("\\fonttbl");
  if (table == npos) return;
  const size_t tableEnd = sFontTable.find("}}", table);
  if (tableEnd == npos) return;
  size_t at = table;
  for (int64_t number = 0;; ++number) {
    std::string control = "\\f";
    AppendNumber(control, number);
    const size_t entry = sFontTable.find(control, at);
    if (entry == npos || entry > tableEnd) return;
    auto read = ReadFontName(sFontTable, entry);
    if (!read) return;
    fonts.emplace_back().FontName(read->first);
    at = read->second;
  }
}

}  // namespace quillo
