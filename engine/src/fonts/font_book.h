// Font faces of one rendering: families resolved through fontconfig, loaded unhinted,
// and measured in font design units so that layout is the same on every target.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QRawFont;

namespace quillo::engine {

class Ligatures;

struct FaceMetrics {
  double unitsPerEm = 2048;
  double ascent = 0;   // above the baseline, positive
  double descent = 0;  // below the baseline, positive
  double lineGap = 0;
  double underlinePosition = 0;  // below the baseline, positive
  double underlineThickness = 0;
};

// The kind of face a document asks for where its family is not installed.
enum class FontKind { Unknown, Serif, Sans, Mono };

struct FontHints {
  std::string altFamily;  // tried where the family is not installed
  FontKind kind = FontKind::Unknown;
};

// Owns the faces it has resolved; face ids are small integers valid for its lifetime.
// Needs a QGuiApplication (any platform, offscreen included). Order of calls: resolve()
// a family once per style, then ask metrics, glyphs and advances by face id.
class FontBook {
 public:
  FontBook();
  ~FontBook();
  FontBook(const FontBook&) = delete;
  FontBook& operator=(const FontBook&) = delete;

  // A face for a family as written in RTF. A charset suffix ("Times New Roman CE")
  // falls back to the base family; standard names get their metric-compatible faces.
  // A name not installed takes the alternative name, then fontconfig's substitute or a
  // face of the hinted kind. Only faces with TrueType or CFF outlines are chosen while
  // any is available: the PDF writer embeds those with their text.
  int resolve(const std::string& family, bool bold, bool italic, const FontHints& hints = {});
  // The face that draws characters a document font lacks (bullets of symbol fonts).
  int fallback(bool bold, bool italic);

  const FaceMetrics& metrics(int face) const;
  bool hasGlyph(int face, char32_t c);
  uint32_t glyph(int face, char32_t c);
  // Advance width in font design units.
  double advance(int face, char32_t c);
  // The change to the first glyph's advance where glyph `right` follows glyph `left`,
  // in font design units, as the font's kerning tables declare it.
  double kerning(int face, uint32_t left, uint32_t right);
  // The face's standard ligatures; null where it has none.
  const Ligatures* ligatures(int face);
  // Advance width of a glyph in font design units.
  double glyphAdvance(int face, uint32_t glyph);
  // A ligature glyph drawn, with the letters it stands for: a PDF maps it back to them.
  void noteLigature(int face, uint32_t glyph, std::u32string text);
  std::vector<std::pair<uint32_t, std::u32string>> ligatureTexts(int face) const;
  // The face loaded at a pixel size of one em in design units. A face the engine measures
  // from its file itself (measuredFromFile) is loaded into Qt only here, to be drawn.
  const QRawFont& rawFont(int face) const;
  // Whether the face's glyphs and advances come from its file, read by the engine.
  bool measuredFromFile(int face) const;
  std::string familyName(int face) const;
  // The font file fontconfig chose for a face; empty for an unknown face.
  std::string fileName(int face) const;
  // The face's number within its file: a collection holds several.
  int faceIndex(int face) const;
  // The characters looked up so far, as (glyph, character) pairs in character order:
  // what a PDF needs to map drawn glyphs back to text.
  std::vector<std::pair<uint32_t, char32_t>> glyphCharacters(int face) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The family name without a Windows charset suffix such as " CE" or " CYR".
std::string baseFamilyName(const std::string& family);

}  // namespace quillo::engine
