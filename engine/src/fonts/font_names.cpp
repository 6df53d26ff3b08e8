#include "fonts/font_names.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace quillo::engine {
namespace {

constexpr const char* kSans = "Liberation Sans";
constexpr const char* kSerif = "Liberation Serif";
constexpr const char* kMono = "Liberation Mono";
constexpr const char* kCalibri = "Carlito";
constexpr const char* kCambria = "Caladea";

// Names in lower case without blanks, after any style suffix and "MT"/"PSMT" is cut off.
constexpr std::pair<std::string_view, const char*> kStandardNames[] = {
    {"helvetica", kSans},        {"helv", kSans},        {"arial", kSans},
    {"nimbussans", kSans},       {"nimbussansl", kSans}, {"arimo", kSans},
    {"liberationsans", kSans},   {"times", kSerif},      {"timesroman", kSerif},
    {"timesnewroman", kSerif},   {"tmsrmn", kSerif},     {"nimbusroman", kSerif},
    {"nimbusromanno9l", kSerif}, {"tinos", kSerif},      {"liberationserif", kSerif},
    {"courier", kMono},          {"couriernew", kMono},  {"nimbusmono", kMono},
    {"nimbusmonops", kMono},     {"nimbusmonol", kMono}, {"cousine", kMono},
    {"liberationmono", kMono},   {"calibri", kCalibri},  {"carlito", kCalibri},
    {"cambria", kCambria},       {"caladea", kCambria}};

// Only a strictly longer text counts, so "mt" alone is not cut to nothing.
bool endsWith(std::string_view text, std::string_view end) {
  return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// Reads byte `index` of a hex string, two digits per byte: index 1 of "020B…" gives 11. A string
// that is too short gives -1.
int hexByte(std::string_view hex, std::size_t index) {
  if (hex.size() < 2 * index + 2) return -1;
  int value = 0;
  for (std::size_t i = 2 * index; i < 2 * index + 2; ++i) {
    const auto c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(hex[i])));
    value = value * 16 + (std::isdigit(c) != 0 ? c - '0' : c - 'a' + 10);
  }
  return value;
}

}  // namespace

// Letters are lower-cased and blanks dropped, and everything after the first '-' or ',' is style.
// "Times New Roman,Bold" gives base "timesnewroman" and style "bold", so Liberation Serif with
// bold set; "ArialMT" loses its "mt" and becomes "arial". bold and italic are only ever set, never
// cleared, and only for a name in the table.
std::string metricCompatibleFamily(std::string_view name, bool& bold, bool& italic) {
  std::string base;
  std::string style;
  bool inStyle = false;
  for (char c : name) {
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == '-' || c == ',') {
      inStyle = true;
    } else if (c != ' ') {
      (inStyle ? style : base) += lower;
    }
  }
  // "psmt" is tried first, so a name ending in "psmt" loses all four letters rather than just
  // "mt".
  for (std::string_view suffix : {"psmt", "mt"}) {
    if (endsWith(base, suffix)) {
      base.resize(base.size() - suffix.size());
      break;
    }
  }
  const auto* end = std::end(kStandardNames);
  const auto* hit =
      std::find_if(std::begin(kStandardNames), end, [&](const auto& entry) { return entry.first == base; });
  if (hit == end) return {};
  if (style.find("bold") != std::string::npos) bold = true;
  if (style.find("italic") != std::string::npos || style.find("oblique") != std::string::npos) italic = true;
  return hit->second;
}

FontKind fontKindOf(const FontEntry& entry) {
  // Pitch and the Modern class win over any other class, and the class wins over PANOSE; with no
  // usable hint Unknown is returned.
  if (entry.pitch == 1 || entry.fontClass == FontClass::Modern) return FontKind::Mono;
  if (entry.fontClass == FontClass::Roman) return FontKind::Serif;
  if (entry.fontClass == FontClass::Swiss) return FontKind::Sans;
  // PANOSE: family kind 2 is Latin text; then serif style (11 to 15: no serifs) and
  // proportion (9: monospaced).
  if (hexByte(entry.panose, 0) == 2) {
    const int serifStyle = hexByte(entry.panose, 1);
    if (hexByte(entry.panose, 3) == 9) return FontKind::Mono;
    if (serifStyle >= 11 && serifStyle <= 15) return FontKind::Sans;
    if (serifStyle >= 2 && serifStyle <= 10) return FontKind::Serif;
  }
  return FontKind::Unknown;
}

}  // namespace quillo::engine
