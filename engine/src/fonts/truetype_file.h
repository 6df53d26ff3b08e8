// A TrueType font file read for embedding into a PDF: its bytes, its tables and the
// few values a PDF font descriptor needs, in font design units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::engine {

// Order of calls: load() a file, then ask its values, or subset() it for the glyphs
// a document draws.
class TrueTypeFile {
 public:
  TrueTypeFile() = default;
  ~TrueTypeFile();
  TrueTypeFile(const TrueTypeFile&) = delete;
  TrueTypeFile& operator=(const TrueTypeFile&) = delete;

  // False when the file cannot be read or is not a TrueType outline font (a glyf and
  // loca table and sane head, hhea and hmtx tables).
  bool load(const std::string& path);

  std::string_view table(std::string_view tag) const;
  int unitsPerEm() const { return unitsPerEm_; }
  int glyphCount() const { return glyphCount_; }
  // Advance width of a glyph in design units; 0 for a glyph the font lacks.
  int advance(uint32_t glyph) const;
  // The glyph of a character by the font's Unicode character map; 0 where it has none
  // (or no Unicode map at all: hasUnicodeMap()).
  uint32_t glyphFor(char32_t c) const;
  bool hasUnicodeMap() const { return !cmap_.empty(); }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }  // negative, below the baseline
  int capHeight() const { return capHeight_; }
  double italicAngle() const { return italicAngle_; }
  const int* boundingBox() const { return bbox_; }
  // The PostScript name, reduced to characters a PDF name may hold unescaped.
  const std::string& postScriptName() const { return postScriptName_; }

  // The font with the outlines of every glyph not in `keep` emptied (glyph numbers
  // unchanged); composite glyphs keep the glyphs they are built from.
  std::string subset(std::vector<bool> keep) const;

 private:
  struct TableEntry {
    uint32_t tag = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
  };

  bool readTables();
  void readNames();
  void findUnicodeMap();
  uint32_t glyphOffset(uint32_t glyph) const;

  void unmap();

  // The file mapped read-only: only the pages of the tables used are read.
  void* mapping_ = nullptr;
  std::size_t mappedSize_ = 0;
  std::string_view bytes_;
  std::vector<TableEntry> tables_;
  int unitsPerEm_ = 1000;
  int glyphCount_ = 0;
  int longLoca_ = 0;
  int hMetrics_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  int capHeight_ = 0;
  double italicAngle_ = 0;
  int bbox_[4] = {0, 0, 0, 0};
  std::string postScriptName_;
  std::string_view cmap_;  // the Unicode subtable: format 12 (full range) or 4 (BMP)
  uint32_t cmapFormat_ = 0;
};

}  // namespace quillo::engine
