/*
 * Turns the font families a document names into loaded faces and measures them in design units.
 * resolve() tries the installed family or its metric-compatible name, then the alternative name,
 * then fontconfig's substitute or a face of the hinted kind, then named fallbacks, and caches the
 * answer per request. load() keeps one Face per file and face index, so ids are indices into that
 * list. A face is read either by TrueTypeFile from a known file or as a QRawFont, and its metrics
 * come from its head, hhea and post tables. Glyphs and advances are cached per character on first
 * lookup, kerning and ligature tables are built on first request, and glyphCharacters() and
 * ligatureTexts() hand back what was used.
 */
#include "fonts/font_book.h"

#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QRawFont>
#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "fonts/font_names.h"
#include "fonts/known_faces.h"
#include "fonts/ligatures.h"
#include "fonts/pair_kerning.h"
#include "fonts/truetype_file.h"

namespace quillo::engine {
namespace {

constexpr const char* kFallbackFamily = "DejaVu Sans";

// Reads a big-endian signed 16-bit value, so bytes FF FE give -2. An offset past the table's end
// gives 0, which readMetrics takes as a missing value.
int readInt16(const QByteArray& table, int offset) {
  if (table.size() < offset + 2) return 0;
  const auto hi = static_cast<unsigned char>(table[offset]);
  const auto lo = static_cast<unsigned char>(table[offset + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(hi << 8 | lo));
}

// The unsigned counterpart: bytes 08 00 give 2048, and a short table gives 0.
int readUInt16(const QByteArray& table, int offset) {
  if (table.size() < offset + 2) return 0;
  const auto hi = static_cast<unsigned char>(table[offset]);
  const auto lo = static_cast<unsigned char>(table[offset + 1]);
  return hi << 8 | lo;
}

struct Match {
  std::string file;
  std::string family;                 // the family fontconfig chose
  std::vector<std::string> families;  // every name of that family
  int index = 0;                      // the face within a collection file
  bool embeddable = false;            // outlines the PDF writer embeds: TrueType or CFF
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

// Builds a pattern of family, weight and slant and lets fontconfig apply its configured and
// default substitutions, which FcFontMatch expects. It then copies the best match's file, every
// family name, face index, format, weight and slant, and frees both patterns. With no match the
// file stays empty, which load() rejects.
Match matchFont(const std::string& family, bool bold, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  Match found;
  FcChar8* text = nullptr;
  if (match != nullptr) {
    if (FcPatternGetString(match, FC_FILE, 0, &text) == FcResultMatch)
      found.file = reinterpret_cast<const char*>(text);
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &text) == FcResultMatch; ++i)
      found.families.emplace_back(reinterpret_cast<const char*>(text));
    if (!found.families.empty()) found.family = found.families.front();
    // The low 16 bits pick a collection's face; the rest name a variable font's instance.
    FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
    if (FcPatternGetString(match, FC_FONTFORMAT, 0, &text) == FcResultMatch) {
      const std::string_view format(reinterpret_cast<const char*>(text));
      // An index with bits above the low 16, such as 0x10002, is not counted as embeddable even in
      // a TrueType file.
      found.embeddable =
          (format == "TrueType" || format == "CFF") && found.index >= 0 && found.index < 0x10000;
    }
    FcPatternGetInteger(match, FC_WEIGHT, 0, &found.weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &found.slant);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

// ASCII case-insensitive equality; differing lengths fail at once.
bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Lets installed() refuse a match where fontconfig returned another family in place of the one
// asked for.
bool names(const Match& match, std::string_view family) {
  return std::any_of(match.families.begin(), match.families.end(),
                     [&](const std::string& name) { return sameName(name, family); });
}

// Unknown has no standard family, so substitute() skips its kind step for it.
const char* familyOfKind(FontKind kind) {
  switch (kind) {
    case FontKind::Serif:
      return "Liberation Serif";
    case FontKind::Sans:
      return "Liberation Sans";
    case FontKind::Mono:
      return "Liberation Mono";
    default:
      return nullptr;
  }
}

// A standard face found by its file, as fontconfig would have matched it.
Match knownMatch(const char* file, const std::string& family, bool bold, bool italic) {
  // The index stays 0 and the face is taken as embeddable without asking fontconfig; weight and
  // slant mirror the requested style.
  Match match;
  match.file = file;
  match.family = family;
  match.families = {family};
  match.embeddable = true;
  match.weight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
  match.slant = italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN;
  return match;
}

// Whether Qt's platform has the system's fonts in its font database ("minimal" with
// FreeType fonts has none of them).
bool systemFontDatabase() { return QGuiApplication::platformName() != QLatin1String("minimal"); }

// The face from the platform's font database where that is the very face fontconfig
// chose; otherwise the face read from its file, so that glyph numbers and widths are those
// the PDF writer embeds. Where Qt has no system fonts the file serves at once.
QRawFont loadFace(const Match& match) {
  // The QRawFont file constructor takes no face index, so only a file's first face is loaded this
  // way.
  if (!systemFontDatabase() && match.embeddable && match.index == 0)
    return QRawFont(QString::fromStdString(match.file), 1000, QFont::PreferNoHinting);
  // Qt is asked for the family at 1000 pixels, unhinted and without merging glyphs from other
  // fonts; bold means a weight of at least demibold.
  QFont font(QString::fromStdString(match.family));
  font.setPixelSize(1000);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::NoFontMerging);
  font.setBold(match.weight >= FC_WEIGHT_DEMIBOLD);
  font.setItalic(match.slant != FC_SLANT_ROMAN);
  QRawFont raw = QRawFont::fromFont(font);
  TrueTypeFile file;
  const bool loaded = file.load(match.file, match.index);
  // Qt's face is used only when its family, boldness and italicness agree with the request and,
  // where the file could be parsed, its head table is byte-identical to the file's, which ties it
  // to that very file.
  if (raw.isValid() && raw.familyName() == font.family() &&
      (raw.weight() >= QFont::DemiBold) == font.bold() &&
      (raw.style() != QFont::StyleNormal) == font.italic()) {
    const QByteArray head = raw.fontTable("head");
    if (!loaded ||
        file.table("head") == std::string_view(head.constData(), static_cast<std::size_t>(head.size())))
      return raw;
  }
  // A file TrueTypeFile cannot read is handed to Qt by path.
  if (!loaded) return QRawFont(QString::fromStdString(match.file), 1000, QFont::PreferNoHinting);
  // Otherwise Qt gets the bytes TrueTypeFile produces for the face at match.index, so measuring
  // uses the chosen file's glyphs.
  const std::string bytes = file.standalone();
  return QRawFont(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), 1000,
                  QFont::PreferNoHinting);
}

// Glyph and advance of each character, looked up once. A glyph is kept plus one, so
// that zero (what a new table is cleared to) means "not looked up yet".
struct CharCache {
  // Characters below U+10000 index these tables directly. Glyph 36 for 'A' is stored as 37; a
  // missing glyph 0 is stored as 1, which glyphCharacters() skips.
  std::vector<uint32_t> glyphs = std::vector<uint32_t>(0x10000, 0);
  std::vector<float> advances = std::vector<float>(0x10000, 0.0f);
  // Holds the BMP characters in the order they were first looked up, so they can be listed without
  // scanning all 65536 slots.
  std::vector<char32_t> measured;  // the characters of `glyphs` looked up so far
  // Characters above U+FFFF, keyed by code point, with the glyph stored unshifted.
  std::unordered_map<char32_t, std::pair<uint32_t, float>> astral;
};

// A face has either `own`, for faces loaded from a known file, or `raw`, loaded at once; rawLoaded
// records whether `raw` has been set, which rawFont() uses to load it late.
struct Face {
  std::string family;
  std::string file;
  int index = 0;
  Match match;
  // A standard face, measured from its file: Qt loads it only to draw it, and Qt's font
  // loading starts fontconfig, which a PDF of these faces does without.
  std::unique_ptr<TrueTypeFile> own;
  bool rawLoaded = false;
  QRawFont raw;
  FaceMetrics metrics;
  CharCache chars;
  std::unique_ptr<PairKerning> kerning;              // read when first asked for
  std::unique_ptr<Ligatures> ligatures;              // read when first asked for
  std::map<uint32_t, std::u32string> ligatureTexts;  // the ligatures drawn, with their letters
};

// For a face read from its file, the QByteArray wraps the file's bytes without copying, so it is
// valid only while `own` lives; otherwise Qt returns its own copy of the table.
QByteArray tableOf(const Face& face, std::string_view tag) {
  if (face.own) {
    const std::string_view table = face.own->table(tag);
    return QByteArray::fromRawData(table.data(), static_cast<qsizetype>(table.size()));
  }
  return face.raw.fontTable(std::string(tag).c_str());
}

}  // namespace

// Face ids are indices into `faces`, which only grows. byRequest remembers each resolve() answer,
// failures included; byFile maps "file#index" to an id so that two names resolving to one face
// share it.
struct FontBook::Impl {
  std::vector<std::unique_ptr<Face>> faces;
  std::map<std::tuple<std::string, std::string, FontKind, bool, bool>, int> byRequest;
  std::map<std::string, int> byFile;
  std::vector<std::string> genericFamilies;  // what fontconfig gives for a name it does not know

  // The face of a family that is installed as TrueType, or of its metric-compatible
  // stand-in; -1 otherwise.
  int installed(const std::string& name, bool bold, bool italic) {
    // metricCompatibleFamily() may turn bold or italic on from a PostScript style suffix; these
    // are this call's own copies.
    std::string family = baseFamilyName(name);
    if (std::string standIn = metricCompatibleFamily(family, bold, italic); !standIn.empty())
      family = std::move(standIn);
    if (family.empty()) return -1;
    // A known file is tried first without fontconfig; if it fails to load, fontconfig is asked
    // after all.
    if (const char* file = knownFaceFile(family, bold, italic)) {
      if (const int id = load(knownMatch(file, family, bold, italic), family, true); id >= 0) return id;
    }
    const Match match = matchFont(family, bold, italic);
    // A match counts only when it is embeddable and carries the requested family name, so a
    // fontconfig substitute is never taken as installed.
    return match.embeddable && names(match, family) ? load(match, family) : -1;
  }

  // fontconfig's substitute for a missing family where it knows one (a metric alias), or
  // its default face where that is of the kind the font table names (the system's sans
  // serif for "Calibri Light", as every other program here shows it); the hinted kind
  // where the default is of another kind.
  int substitute(const std::string& name, FontKind kind, bool bold, bool italic) {
    const std::string base = baseFamilyName(name);
    // An empty base name asks for fontconfig's sans-serif.
    const Match match = matchFont(base.empty() ? "sans-serif" : base, bold, italic);
    static constexpr std::pair<const char*, FontKind> kGenerics[] = {
        {"sans-serif", FontKind::Sans}, {"serif", FontKind::Serif}, {"monospace", FontKind::Mono}};
    // The generic families are looked up once per book, on the first substitution, in kGenerics
    // order so that index i pairs with kGenerics[i].
    if (genericFamilies.empty()) {
      for (const auto& [generic, genericKind] : kGenerics)
        genericFamilies.push_back(matchFont(generic, false, false).family);
    }
    bool generic = false, ofKind = false;
    // Several generic names can map to one family, so the kind check collects over all of them.
    for (std::size_t i = 0; i < genericFamilies.size(); ++i) {
      if (genericFamilies[i] != match.family) continue;
      generic = true;
      ofKind = ofKind || kGenerics[i].second == kind;
    }
    // A specific match is taken as is; a generic default is taken only when one of its generic
    // names has the hinted kind. With Serif hinted and a match equal only to the sans-serif
    // default, Liberation Serif is tried next.
    if (match.embeddable && (!generic || ofKind)) return load(match, base);
    if (const char* family = familyOfKind(kind)) {
      if (const int id = installed(family, bold, italic); id >= 0) return id;
    }
    // When neither a specific match nor the hinted kind's family loaded, the default is still used
    // if it is embeddable.
    return match.embeddable ? load(match, base) : -1;
  }

  int load(const Match& match, const std::string& family, bool fromFile = false) {
    const std::string& file = match.file;
    if (file.empty()) return -1;
    // The key joins file and face index, so faces 0 and 1 of one collection become "…#0" and "…#1"
    // and load separately.
    const std::string key = file + '#' + std::to_string(match.index);
    if (auto it = byFile.find(key); it != byFile.end()) return it->second;
    auto face = std::make_unique<Face>();
    face->family = family;
    face->file = file;
    face->index = match.index;
    face->match = match;
    if (fromFile) {
      auto own = std::make_unique<TrueTypeFile>();
      // A known-file face also needs a character map, since glyphs are looked up through it. On
      // any failure nothing is recorded and -1 is returned, so a later request tries again.
      if (!own->load(file) || !own->hasUnicodeMap()) return -1;
      face->own = std::move(own);
    } else {
      face->raw = loadFace(match);
      face->rawLoaded = true;
      if (!face->raw.isValid()) return -1;
    }
    // Metrics are read before the face gets its id, so every listed face has them.
    readMetrics(*face);
    faces.push_back(std::move(face));
    const int id = static_cast<int>(faces.size()) - 1;
    byFile[key] = id;
    return id;
  }

  // head gives units per em at offset 18; hhea gives ascender, descender and line gap at 4, 6 and
  // 8; post gives underline position and thickness at 8 and 10. Descender and underline position
  // are negated to read as positive distances below the baseline. Qt's values are used only for
  // Qt-loaded faces whose tables give nothing usable.
  static void readMetrics(Face& face) {
    FaceMetrics& m = face.metrics;
    const QByteArray head = tableOf(face, "head");
    const int em = readUInt16(head, 18);
    m.unitsPerEm = em > 0 ? em : face.raw.unitsPerEm();
    // At a pixel size of one em in units (2048 for a 2048-unit em), Qt's pixel measures equal
    // design units.
    if (face.rawLoaded) face.raw.setPixelSize(m.unitsPerEm);
    const QByteArray hhea = tableOf(face, "hhea");
    if (hhea.size() >= 10) {
      m.ascent = readInt16(hhea, 4);
      m.descent = -readInt16(hhea, 6);
      m.lineGap = readInt16(hhea, 8);
    }
    if (m.ascent + m.descent <= 0 && !face.own) {
      m.ascent = face.raw.ascent();
      m.descent = face.raw.descent();
      m.lineGap = face.raw.leading();
    }
    const QByteArray post = tableOf(face, "post");
    if (post.size() >= 12) {
      m.underlinePosition = -readInt16(post, 8);
      m.underlineThickness = readInt16(post, 10);
    }
    if (m.underlineThickness <= 0 && !face.own) {
      m.underlinePosition = face.raw.underlinePosition();
      m.underlineThickness = face.raw.lineThickness();
    }
  }

  // Each character is measured once per face. BMP results go in the flat tables with the glyph
  // plus one, and others go in the map; the returned glyph is the real one again.
  std::pair<uint32_t, float> lookup(Face& face, char32_t c) {
    if (c < 0x10000) {
      if (face.chars.glyphs[c] == 0) {
        auto [glyph, advance] = measure(face, c);
        face.chars.glyphs[c] = glyph + 1;
        face.chars.advances[c] = advance;
        face.chars.measured.push_back(c);
      }
      return {face.chars.glyphs[c] - 1, face.chars.advances[c]};
    }
    auto it = face.chars.astral.find(c);
    if (it == face.chars.astral.end()) it = face.chars.astral.emplace(c, measure(face, c)).first;
    return it->second;
  }

  // Code points above U+10FFFF get glyph 0 and no advance.
  static std::pair<uint32_t, float> measure(Face& face, char32_t c) {
    if (c > 0x10FFFF) return {0, 0.0f};
    if (face.own) {
      const uint32_t glyph = face.own->glyphFor(c);
      return {glyph, static_cast<float>(face.own->advance(glyph))};
    }
    std::array<QChar, 2> utf16{};
    int length = 1;
    // Qt takes UTF-16, so U+1F600 is passed as the pair D83D DE00.
    if (c >= 0x10000) {
      utf16[0] = QChar::highSurrogate(c);
      utf16[1] = QChar::lowSurrogate(c);
      length = 2;
    } else {
      utf16[0] = QChar(static_cast<char16_t>(c));
    }
    std::array<quint32, 2> glyphs{};
    int count = 2;
    // Only the first glyph Qt returns is kept. Its design-metric advance is in design units, since
    // the pixel size equals units per em.
    if (!face.raw.glyphIndexesForChars(utf16.data(), length, glyphs.data(), &count) || count < 1)
      return {0, 0.0f};
    QPointF advance;
    face.raw.advancesForGlyphIndexes(glyphs.data(), &advance, 1,
                                     QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
    return {glyphs[0], static_cast<float>(advance.x())};
  }
};

// fontconfig starts itself at the first match: a document in the known faces needs none.
FontBook::FontBook() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the complete type to destroy it.
FontBook::~FontBook() = default;

// At most one suffix is cut, and only from a longer name: "Arial CYR" gives "Arial", while " CE"
// alone stays.
std::string baseFamilyName(const std::string& family) {
  static const std::array<std::string, 9> kSuffixes = {
      " CE", " CYR", " Cyr", " Greek", " Tur", " Baltic", " (Hebrew)", " (Arabic)", " (Vietnamese)"};
  for (const std::string& suffix : kSuffixes) {
    if (family.size() > suffix.size() &&
        family.compare(family.size() - suffix.size(), suffix.size(), suffix) == 0)
      return family.substr(0, family.size() - suffix.size());
  }
  return family;
}

// Tries in order: the family, the alternative family, a substitute or the hinted kind, and the
// fallback family, all among embeddable faces; then any fontconfig match for the family, for the
// fallback family and for sans-serif. The key holds every input, so one family with other hints
// resolves separately.
int FontBook::resolve(const std::string& family, bool bold, bool italic, const FontHints& hints) {
  const auto key = std::make_tuple(family, hints.altFamily, hints.kind, bold, italic);
  if (auto it = impl_->byRequest.find(key); it != impl_->byRequest.end()) return it->second;
  int id = impl_->installed(family, bold, italic);
  if (id < 0 && !hints.altFamily.empty()) id = impl_->installed(hints.altFamily, bold, italic);
  if (id < 0) id = impl_->substitute(family, hints.kind, bold, italic);
  if (id < 0) id = impl_->installed(kFallbackFamily, bold, italic);
  // No embeddable face at all: whatever fontconfig has (a PDF cannot then be written).
  if (id < 0) {
    const std::string base = baseFamilyName(family);
    id = impl_->load(matchFont(base.empty() ? "sans-serif" : base, bold, italic), base);
  }
  if (id < 0) id = impl_->load(matchFont(kFallbackFamily, bold, italic), kFallbackFamily);
  if (id < 0) id = impl_->load(matchFont("sans-serif", false, false), "sans-serif");
  // Id 0 can then name no face; every accessor checks bounds and returns empty or zero values.
  if (id < 0) id = 0;  // no usable font at all: callers still get a stable id
  impl_->byRequest[key] = id;
  return id;
}

// Goes through resolve(), so its answer is cached like any other request.
int FontBook::fallback(bool bold, bool italic) { return resolve(kFallbackFamily, bold, italic); }

const FaceMetrics& FontBook::metrics(int face) const {
  // An unknown id gets fixed default metrics instead of failing.
  static const FaceMetrics kNone{2048, 1638, 410, 0, 200, 100};
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return kNone;
  return impl_->faces[static_cast<std::size_t>(face)]->metrics;
}

// Glyph 0 is the font's missing-glyph slot, and it is also what an unknown face returns.
bool FontBook::hasGlyph(int face, char32_t c) { return glyph(face, c) != 0; }

uint32_t FontBook::glyph(int face, char32_t c) {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return 0;
  return impl_->lookup(*impl_->faces[static_cast<std::size_t>(face)], c).first;
}

double FontBook::advance(int face, char32_t c) {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return 0;
  return impl_->lookup(*impl_->faces[static_cast<std::size_t>(face)], c).second;
}

double FontBook::kerning(int face, uint32_t left, uint32_t right) {
  // Glyph ids above 0xFFFF get no kerning, since they do not fit the 16-bit ids passed on.
  if (face < 0 || face >= static_cast<int>(impl_->faces.size()) || left > 0xFFFF || right > 0xFFFF) return 0;
  Face& f = *impl_->faces[static_cast<std::size_t>(face)];
  // GPOS and kern are parsed on first use and kept for the face.
  if (!f.kerning) {
    const QByteArray gpos = tableOf(f, "GPOS"), kern = tableOf(f, "kern");
    f.kerning = std::make_unique<PairKerning>(
        std::string_view(gpos.constData(), static_cast<std::size_t>(gpos.size())),
        std::string_view(kern.constData(), static_cast<std::size_t>(kern.size())));
  }
  return f.kerning->adjustment(static_cast<uint16_t>(left), static_cast<uint16_t>(right));
}

const Ligatures* FontBook::ligatures(int face) {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return nullptr;
  Face& f = *impl_->faces[static_cast<std::size_t>(face)];
  if (!f.ligatures) {
    const QByteArray gsub = tableOf(f, "GSUB");
    f.ligatures = std::make_unique<Ligatures>(
        std::string_view(gsub.constData(), static_cast<std::size_t>(gsub.size())));
  }
  // A face whose GSUB yields no ligatures gets null, as does an unknown face.
  return f.ligatures->empty() ? nullptr : f.ligatures.get();
}

// Measures by glyph id, for glyphs such as ligatures that no single character maps to.
double FontBook::glyphAdvance(int face, uint32_t glyph) {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return 0;
  Face& f = *impl_->faces[static_cast<std::size_t>(face)];
  if (f.own) return f.own->advance(glyph);
  const QList<QPointF> advances = f.raw.advancesForGlyphIndexes(QList<quint32>{glyph});
  return advances.isEmpty() ? 0 : advances.front().x();
}

void FontBook::noteLigature(int face, uint32_t glyph, std::u32string text) {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return;
  // emplace keeps the first text noted for a glyph, so later notes of it change nothing;
  // ligatureTexts() lists them in glyph order.
  impl_->faces[static_cast<std::size_t>(face)]->ligatureTexts.emplace(glyph, std::move(text));
}

std::vector<std::pair<uint32_t, std::u32string>> FontBook::ligatureTexts(int face) const {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return {};
  const auto& texts = impl_->faces[static_cast<std::size_t>(face)]->ligatureTexts;
  return {texts.begin(), texts.end()};
}

const QRawFont& FontBook::rawFont(int face) const {
  static const QRawFont kInvalid;
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return kInvalid;
  Face& found = *impl_->faces[static_cast<std::size_t>(face)];
  // Only faces read from their file reach here unloaded, so `own` is set. The face is loaded once,
  // even though the method is const, through the Face that the pointer reaches.
  if (!found.rawLoaded) {
    found.rawLoaded = true;
    found.raw = loadFace(found.match);
    // Drawn with the very glyphs it was measured with: the file itself where the platform's
    // face of that name is another file.
    const std::string_view head = found.own->table("head");
    // Where Qt's face is another file than the one measured, the two head tables differ and the
    // file is loaded by path instead.
    if (found.raw.fontTable("head") !=
        QByteArray::fromRawData(head.data(), static_cast<qsizetype>(head.size())))
      found.raw = QRawFont(QString::fromStdString(found.file), 1000, QFont::PreferNoHinting);
    // Scaled to one em in design units, as readMetrics does for other faces.
    if (found.raw.isValid()) found.raw.setPixelSize(found.metrics.unitsPerEm);
  }
  return found.raw;
}

bool FontBook::measuredFromFile(int face) const {
  return face >= 0 && face < static_cast<int>(impl_->faces.size()) &&
         impl_->faces[static_cast<std::size_t>(face)]->own != nullptr;
}

std::string FontBook::familyName(int face) const {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return {};
  return impl_->faces[static_cast<std::size_t>(face)]->family;
}

std::string FontBook::fileName(int face) const {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return {};
  return impl_->faces[static_cast<std::size_t>(face)]->file;
}

int FontBook::faceIndex(int face) const {
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return 0;
  return impl_->faces[static_cast<std::size_t>(face)]->index;
}

std::vector<std::pair<uint32_t, char32_t>> FontBook::glyphCharacters(int face) const {
  std::vector<std::pair<uint32_t, char32_t>> pairs;
  if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return pairs;
  const CharCache& chars = impl_->faces[static_cast<std::size_t>(face)]->chars;
  // BMP characters come sorted and before all astral ones, so the whole list is in character
  // order; a glyph that several characters share appears once per character.
  std::vector<char32_t> measured = chars.measured;
  std::sort(measured.begin(), measured.end());
  for (char32_t c : measured)
    if (chars.glyphs[c] > 1) pairs.emplace_back(chars.glyphs[c] - 1, c);
  std::vector<std::pair<char32_t, uint32_t>> astral;
  for (const auto& [c, entry] : chars.astral)
    if (entry.first > 0) astral.emplace_back(c, entry.first);
  std::sort(astral.begin(), astral.end());
  for (const auto& [c, glyph] : astral) pairs.emplace_back(glyph, c);
  return pairs;
}

}  // namespace quillo::engine
