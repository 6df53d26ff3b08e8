// A TrueType or OpenType font read for embedding into a PDF: its bytes, its tables and
// the few values a PDF font descriptor needs, in font design units. One face of a
// collection (.ttc) is read as a font of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

  // False when the file cannot be read or is no outline font (glyf and loca tables, or
  // a CFF table that is not CID-keyed, and sane head, hhea and hmtx tables). `index` picks
  // a collection's face.
  bool load(const std::string& path, int index = 0);
  // Outlines in a CFF table rather than glyf.
  bool cffOutlines() const { return cff_; }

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
  // unchanged); composite glyphs keep the glyphs they are built from. A CFF font gives
  // its CFF table whole.
  std::string subset(std::vector<bool> keep) const;
  // The face as a font file of its own, every table kept: a collection's face apart.
  std::string standalone() const;

 private:
  struct TableEntry {
    uint32_t tag = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
  };

  bool readTables(std::size_t directory);
  // A font file of the tables given, in tag order; `adjustChecksum` when the head
  // table's whole-file checksum field is cleared and is to be set.
  static std::string sfnt(std::vector<std::pair<uint32_t, std::string_view>> parts, uint32_t version,
                          bool adjustChecksum);
  void readNames();
  void findUnicodeMap();
  uint32_t glyphOffset(uint32_t glyph) const;

  void unmap();

  // The file mapped read-only: only the pages of the tables used are read.
  void* mapping_ = nullptr;
  std::size_t mappedSize_ = 0;
  std::string_view bytes_;
  std::vector<TableEntry> tables_;
  bool cff_ = false;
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
