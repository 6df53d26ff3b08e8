#include "layout/layout_context.h"

#include <algorithm>
#include <cmath>

#include "fonts/font_names.h"

namespace quillo::engine {
namespace {

// Languages (Windows LCIDs) whose decimal separator is a comma.
bool usesDecimalComma(int language) {
  static constexpr int kCommaLanguages[] = {1038, 1031, 1029, 1045, 1051, 1060, 1050, 1036, 1040, 1034, 1043,
                                            1049, 1058, 1048, 1026, 1061, 1062, 1063, 1035, 1053, 1044, 1030,
                                            1046, 2070, 1055, 1032, 3079, 2067, 1071, 1087, 2074, 3098};
  // Linear search of a short table; any language not listed, including an unknown one, gets a full
  // stop.
  return std::find(std::begin(kCommaLanguages), std::end(kCommaLanguages), language) !=
         std::end(kCommaLanguages);
}

constexpr const char* kDefaultFamily = "Times New Roman";

}  // namespace

LayoutContext::LayoutContext(const Document& doc, FontBook& fonts) : doc_(doc), fonts_(fonts) {}

Hyphenation& LayoutContext::hyphenation() {
  // Built on first use; the shown code never resets it, so the returned reference stays valid for
  // the context's lifetime.
  if (!hyphenation_) hyphenation_ = std::make_unique<Hyphenation>();
  return *hyphenation_;
}

char32_t LayoutContext::decimalSeparator(int language) const {
  // A language of 0 falls back to the document's language before the table lookup.
  return usesDecimalComma(language != 0 ? language : doc_.language) ? U',' : U'.';
}

int LayoutContext::face(const CharFormat& format) {
  // Only font index, bold and italic choose a face, so formats differing in size or other
  // attributes share one cache entry.
  const auto key = std::make_tuple(format.font, format.bold, format.italic);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second;
  const FontEntry* entry = doc_.font(format.font);
  // An unknown font index falls back to the document's default font; if that is missing too, the
  // face resolves from kDefaultFamily with empty hints.
  if (entry == nullptr) entry = doc_.font(doc_.defaultFont);
  int id = 0;
  // Entries with charset 2 skip family resolution and take the font book's fallback face for the
  // same weight and slant.
  if (entry != nullptr && entry->charset == 2) {
    id = fonts_.fallback(format.bold, format.italic);
  } else {
    const std::string family = entry != nullptr && !entry->family.empty() ? entry->family : kDefaultFamily;
    FontHints hints;
    if (entry != nullptr) hints = FontHints{entry->altFamily, fontKindOf(*entry)};
    id = fonts_.resolve(family, format.bold, format.italic, hints);
  }
  faces_[key] = id;
  return id;
}

int LayoutContext::faceFor(int formatFace, const CharFormat& format, char32_t c) {
  // Characters below 0x20 never switch face; the fallback is used only when it has the glyph,
  // otherwise the format's face is kept.
  if (c < 0x20 || fonts_.hasGlyph(formatFace, c)) return formatFace;
  const int fallback = fonts_.fallback(format.bold, format.italic);
  return fonts_.hasGlyph(fallback, c) ? fallback : formatFace;
}

char32_t LayoutContext::drawable(int formatFace, const CharFormat& format, char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kStandIns[] = {
      {U'\u2B25', U'\u25C6'}, {U'\u2B27', U'\u25C6'}, {U'\u29EB', U'\u25CA'}, {U'\u2B04', U'\u2194'},
      {U'\u2353', U'\u25B2'}, {U'\u24FF', U'\u24EA'}, {U'\u25FB', U'\u25A1'}};
  if (c < 0x2000 || fonts_.hasGlyph(formatFace, c) ||
      fonts_.hasGlyph(fonts_.fallback(format.bold, format.italic), c))
    return c;
  for (const auto& [symbol, standIn] : kStandIns)
    if (symbol == c) return standIn;
  return c;
}

LineMetrics LayoutContext::lineMetrics(int face, float size) {
  const auto key = std::make_pair(face, size);
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  const FaceMetrics& m = fonts_.metrics(face);
  const double scale = static_cast<double>(size) / m.unitsPerEm;
  LineMetrics line;
  // The line gap goes above the text, as word processors place it. The height is rounded
  // whole and the descent is what remains below the rounded ascent: rounding the parts
  // apart could lose or gain a twip a line, several by the end of a page.
  const double gap = std::max(0.0, m.lineGap);
  line.ascent = static_cast<int>(std::lround((m.ascent + gap) * scale));
  // Example: size 240 twips, 2048 units per em, ascent 1854, gap 67, descent 434 gives ascent
  // lround(225.1)=225, total lround(275.98)=276, so descent 51.
  line.descent = static_cast<int>(std::lround((m.ascent + gap + m.descent) * scale)) - line.ascent;
  metrics_[key] = line;
  return line;
}

}  // namespace quillo::engine
