/*
 * Maps a TrueType or CFF-outline OpenType font file, or one face of a collection, into memory. It
 * reads the table directory and the metrics a PDF writer needs, and maps characters to glyphs
 * through the preferred Unicode cmap subtable. load() must succeed before anything else is asked.
 * It unmaps any earlier file first, and bytes_, cmap_ and every table view point into the mapping,
 * so they last only until the next load or destruction. subset() builds a smaller TrueType file
 * holding the kept glyphs and their composite parts, while standalone() copies every table into a
 * fresh single-face file. Both assemble their output through sfnt().
 */
#include "fonts/truetype_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace quillo::engine {
namespace {

constexpr uint32_t tagOf(std::string_view t) {
  // The four characters are packed big-endian, so tagOf("head") equals the tag as stored in the
  // directory. The argument needs at least four characters.
  return static_cast<uint32_t>(static_cast<unsigned char>(t[0])) << 24 |
         static_cast<uint32_t>(static_cast<unsigned char>(t[1])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(t[2])) << 8 | static_cast<unsigned char>(t[3]);
}

uint32_t u16(std::string_view d, std::size_t at) {
  // A read past the end gives 0, so a cut-short table yields zero counts.
  if (at + 2 > d.size()) return 0;
  return static_cast<uint32_t>(static_cast<unsigned char>(d[at])) << 8 |
         static_cast<unsigned char>(d[at + 1]);
}

int s16(std::string_view d, std::size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>(u16(d, at)));
}

uint32_t u32(std::string_view d, std::size_t at) { return u16(d, at) << 16 | u16(d, at + 2); }

void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v >> 8 & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}

void put32(std::string& out, uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

// The sfnt checksum is the sum modulo 2^32 of big-endian 32-bit words, with a short last word
// padded with zeros. For example, bytes 00 00 00 01 00 02 sum to 1 + 0x00020000.
uint32_t checksum(std::string_view data) {
  uint32_t sum = 0;
  for (std::size_t i = 0; i < data.size(); i += 4) {
    uint32_t word = 0;
    for (std::size_t k = 0; k < 4; ++k)
      word = word << 8 | (i + k < data.size() ? static_cast<unsigned char>(data[i + k]) : 0u);
    sum += word;
  }
  return sum;
}

// Tables a PDF viewer uses from an embedded CID TrueType font: outlines, metrics and
// hinting. Character maps, names and layout tables only make the file larger.
constexpr std::array<uint32_t, 9> kEmbeddedTables = {tagOf("cvt "), tagOf("fpgm"), tagOf("glyf"),
                                                     tagOf("head"), tagOf("hhea"), tagOf("hmtx"),
                                                     tagOf("loca"), tagOf("maxp"), tagOf("prep")};

// Composite glyph flags.
constexpr uint32_t kArgsAreWords = 0x0001;
constexpr uint32_t kHaveScale = 0x0008;
constexpr uint32_t kMoreComponents = 0x0020;
constexpr uint32_t kHaveXYScale = 0x0040;
constexpr uint32_t kHaveTwoByTwo = 0x0080;

std::vector<uint32_t> components(std::string_view glyph) {
  std::vector<uint32_t> found;
  // Only a glyph with a negative contour count is composite. Its component records start after the
  // 10-byte glyph header.
  if (glyph.size() < 10 || s16(glyph, 0) >= 0) return found;
  std::size_t at = 10;
  uint32_t flags = kMoreComponents;
  while ((flags & kMoreComponents) && at + 4 <= glyph.size()) {
    flags = u16(glyph, at);
    found.push_back(u16(glyph, at + 2));
    // Flags and glyph index take 4 bytes. The two arguments then take 4 bytes as words or 2 as
    // bytes, and an optional scale follows.
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHaveScale)
      at += 2;
    else if (flags & kHaveXYScale)
      at += 4;
    else if (flags & kHaveTwoByTwo)
      at += 8;
  }
  return found;
}

// Where an INDEX of a CFF table ends, and the first of its items; npos where cut short.
std::size_t skipIndex(std::string_view cff, std::size_t at, std::string_view* first) {
  // An INDEX is a 2-byte count, a 1-byte offset size, count + 1 offsets, then the data. Offsets
  // count from 1, so data is the byte before the first item. For example, count 1, offSize 1 and
  // offsets 1, 5 give an item of 4 bytes at at + 5, and the INDEX ends at at + 9.
  const uint32_t count = u16(cff, at);
  // An empty INDEX is just its 2-byte count, with no offset size or offsets.
  if (count == 0) return at + 2;
  if (at + 3 > cff.size()) return std::string_view::npos;
  const auto offSize = static_cast<unsigned char>(cff[at + 2]);
  if (offSize < 1 || offSize > 4) return std::string_view::npos;
  const auto offset = [&](uint32_t i) {
    uint32_t v = 0;
    for (std::size_t k = 0; k < offSize; ++k)
      v = v << 8 | static_cast<unsigned char>(cff[at + 3 + i * offSize + k]);
    return v;
  };
  const std::size_t data = at + 2 + (static_cast<std::size_t>(count) + 1) * offSize;
  if (data + 1 > cff.size()) return std::string_view::npos;
  const std::size_t end = data + offset(count);
  // The bounds allow cff.size() + 1 because data sits one byte before the items. first is set only
  // when its item lies inside the table.
  if (first != nullptr && end <= cff.size() + 1 && offset(0) <= offset(1) &&
      data + offset(1) <= cff.size() + 1)
    *first = cff.substr(data + offset(0), offset(1) - offset(0));
  return end;
}

// A CID-keyed CFF font numbers its glyphs by CIDs of its own, which the identity encoding
// the writer uses does not give: its Top DICT opens with the ROS operator.
bool cidKeyed(std::string_view cff) {
  if (cff.size() < 4) return false;
  std::string_view top;
  // Header byte 2 is the header size, so the Name INDEX starts there. The Top DICT INDEX follows
  // it, and its first item is the first font's Top DICT.
  const std::size_t names = skipIndex(cff, static_cast<unsigned char>(cff[2]), nullptr);
  if (names == std::string_view::npos || skipIndex(cff, names, &top) == std::string_view::npos) return false;
  for (std::size_t at = 0; at < top.size();) {
    const auto b = static_cast<unsigned char>(top[at]);
    // 12 is the escape byte, and 12 30 is ROS. Only the first operator decides.
    if (b == 12) return at + 1 < top.size() && static_cast<unsigned char>(top[at + 1]) == 30;
    if (b <= 21) return false;  // the first operator is another one
    // Operands are skipped by their encoding: 28 takes 2 more bytes, 29 takes 4, and 247–254 take
    // 1. Other bytes, such as 32–246, are single-byte integers.
    if (b == 28) {
      at += 3;
    } else if (b == 29) {
      at += 5;
    } else if (b == 30) {
      // A real number runs in nibbles until a byte with 0xF in either half, and the ++at then
      // steps past that byte.
      while (++at < top.size() && (static_cast<unsigned char>(top[at]) & 0x0F) != 0x0F &&
             (static_cast<unsigned char>(top[at]) >> 4) != 0x0F) {
      }
      ++at;
    } else if (b >= 247 && b <= 254) {
      at += 2;
    } else {
      ++at;
    }
  }
  return false;
}

}  // namespace

TrueTypeFile::~TrueTypeFile() { unmap(); }

void TrueTypeFile::unmap() {
  // munmap needs the mapped size. Views into the mapping are cleared along with it, so none
  // outlives it.
  if (mapping_ != nullptr) munmap(mapping_, mappedSize_);
  mapping_ = nullptr;
  mappedSize_ = 0;
  bytes_ = {};
  tables_.clear();
}

bool TrueTypeFile::load(const std::string& path, int index) {
  unmap();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  void* mapping = MAP_FAILED;
  // An empty or non-regular file is refused before mmap, which cannot map zero bytes.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    mapping = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (mapping == MAP_FAILED) return false;
  mapping_ = mapping;
  mappedSize_ = static_cast<std::size_t>(info.st_size);
  bytes_ = std::string_view(static_cast<const char*>(mapping_), mappedSize_);
  std::size_t directory = 0;
  if (u32(bytes_, 0) == tagOf("ttcf")) {
    // A collection: its faces' table directories are listed after its header; table
    // offsets count from the start of the file all the same.
    if (index < 0 || static_cast<uint32_t>(index) >= u32(bytes_, 8)) return false;
    // The offsets of the faces' directories follow numFonts, from byte 12, so index 1 reads byte
    // 16.
    directory = u32(bytes_, 12 + 4 * static_cast<std::size_t>(index));
  } else if (index != 0) {
    // A file that is not a collection has only face 0.
    return false;
  }
  return readTables(directory);
}

bool TrueTypeFile::readTables(std::size_t directory) {
  const std::string_view d = bytes_;
  if (directory + 12 > d.size()) return false;
  const uint32_t version = u32(d, directory);
  // 0x00010000 and "true" mark TrueType outlines, and "OTTO" marks CFF outlines.
  if (version != 0x00010000 && version != tagOf("true") && version != tagOf("OTTO")) return false;
  const uint32_t count = u16(d, directory + 4);
  for (uint32_t i = 0; i < count; ++i) {
    const std::size_t at = directory + 12 + 16 * static_cast<std::size_t>(i);
    if (at + 16 > d.size()) return false;
    // Each directory record is tag, checksum, offset and length. The checksum is not read.
    TableEntry entry{u32(d, at), u32(d, at + 8), u32(d, at + 12)};
    // Comparing length against size - offset keeps the check from overflowing.
    if (entry.offset > d.size() || entry.length > d.size() - entry.offset) return false;
    tables_.push_back(entry);
  }
  const std::string_view head = table("head"), hhea = table("hhea"), maxp = table("maxp");
  // A face counts as CFF only when it has a CFF table and no glyf table.
  cff_ = table("glyf").empty() && !table("CFF ").empty();
  if (cff_ && cidKeyed(table("CFF "))) return false;
  if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || (table("glyf").empty() && !cff_))
    return false;
  // unitsPerEm is at byte 18 of head, the xMin, yMin, xMax, yMax box at 36–43, and
  // indexToLocFormat at 50. In maxp numGlyphs is at 4, and in hhea the ascender is at 4, the
  // descender at 6 and numberOfHMetrics at 34.
  unitsPerEm_ = static_cast<int>(u16(head, 18));
  for (int i = 0; i < 4; ++i) bbox_[i] = s16(head, 36 + 2 * static_cast<std::size_t>(i));
  longLoca_ = s16(head, 50);
  glyphCount_ = static_cast<int>(u16(maxp, 4));
  ascent_ = s16(hhea, 4);
  descent_ = s16(hhea, 6);
  hMetrics_ = static_cast<int>(u16(hhea, 34));
  const std::size_t locaEntry = longLoca_ ? 4 : 2;
  // These checks back later reads. advance() reads hmtx entry hMetrics_ - 1, and glyphOffset reads
  // loca up to entry glyphCount_.
  if (unitsPerEm_ <= 0 || hMetrics_ <= 0 || table("hmtx").size() < 4 * static_cast<std::size_t>(hMetrics_) ||
      (!cff_ && table("loca").size() < locaEntry * (static_cast<std::size_t>(glyphCount_) + 1)))
    return false;
  const std::string_view os2 = table("OS/2"), post = table("post");
  // sCapHeight exists only from OS/2 version 2, so older tables fall back to the ascent.
  capHeight_ = os2.size() >= 90 && u16(os2, 0) >= 2 ? s16(os2, 88) : ascent_;
  // italicAngle is 16.16 fixed point. For example, 0xFFF4 then 0x8000 gives -12 + 0.5 = -11.5.
  italicAngle_ = post.size() >= 8 ? s16(post, 4) + u16(post, 6) / 65536.0 : 0;
  readNames();
  findUnicodeMap();
  return true;
}

void TrueTypeFile::readNames() {
  const std::string_view names = table("name");
  const uint32_t count = u16(names, 2), strings = u16(names, 4);
  for (uint32_t i = 0; i < count && postScriptName_.empty(); ++i) {
    const std::size_t at = 6 + 12 * static_cast<std::size_t>(i);
    // Records are 12 bytes from byte 6, with nameID at +6, length at +8 and offset at +10. Only
    // name ID 6 is read, and the first record that keeps any character ends the loop.
    if (at + 12 > names.size() || u16(names, at + 6) != 6) continue;
    const uint32_t platform = u16(names, at);
    const std::size_t from = strings + u16(names, at + 10), length = u16(names, at + 8);
    if (from + length > names.size()) continue;
    // Platform 1 strings are one byte per character. Others are read as UTF-16BE taking only the
    // low byte, so the loop starts at k = 1 with step 2.
    const std::size_t step = platform == 1 ? 1 : 2;
    for (std::size_t k = step - 1; k < length; k += step) {
      const char c = names[from + k];
      // Anything but ASCII letters, digits, '-' and '_' is dropped.
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
        postScriptName_.push_back(c);
    }
  }
  if (postScriptName_.empty()) postScriptName_ = "Font";
}

// The directory is searched in order. A missing tag gives an empty view, which callers treat as
// absent.
std::string_view TrueTypeFile::table(std::string_view tag) const {
  const uint32_t wanted = tagOf(tag);
  for (const TableEntry& entry : tables_)
    if (entry.tag == wanted) return bytes_.substr(entry.offset, entry.length);
  return {};
}

int TrueTypeFile::advance(uint32_t glyph) const {
  if (glyph >= static_cast<uint32_t>(glyphCount_)) return 0;
  // Glyphs at or past numberOfHMetrics share the last long metric's advance. For example, with
  // hMetrics_ 3, glyph 10 reads entry 2 at byte 8.
  const uint32_t metric = std::min(glyph, static_cast<uint32_t>(hMetrics_ - 1));
  return static_cast<int>(u16(table("hmtx"), 4 * static_cast<std::size_t>(metric)));
}

void TrueTypeFile::findUnicodeMap() {
  const std::string_view cmap = table("cmap");
  const uint32_t count = u16(cmap, 2);
  std::string_view bmp, full;
  for (uint32_t i = 0; i < count; ++i) {
    const std::size_t record = 4 + 8 * static_cast<std::size_t>(i);
    const uint32_t platform = u16(cmap, record), encoding = u16(cmap, record + 2);
    const uint32_t offset = u32(cmap, record + 4);
    if (offset + 8 > cmap.size()) continue;
    const std::string_view sub = cmap.substr(offset);
    const uint32_t format = u16(sub, 0);
    // Only Unicode subtables count: platform 0, or platform 3 with encoding 1 (BMP) or 10 (full
    // repertoire).
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!unicode) continue;
    // Each subtable is cut to its declared length: 32-bit at byte 4 for format 12, 16-bit at byte
    // 2 for format 4. The first subtable found of each format is kept.
    if (format == 12 && full.empty()) full = sub.substr(0, std::min<std::size_t>(sub.size(), u32(sub, 4)));
    if (format == 4 && bmp.empty()) bmp = sub.substr(0, std::min<std::size_t>(sub.size(), u16(sub, 2)));
  }
  // Format 12 is preferred, as it reaches past U+FFFF.
  if (!full.empty()) {
    cmap_ = full;
    cmapFormat_ = 12;
  } else if (!bmp.empty()) {
    cmap_ = bmp;
    cmapFormat_ = 4;
  }
}

uint32_t TrueTypeFile::glyphFor(char32_t c) const {
  uint32_t glyph = 0;
  if (cmapFormat_ == 12) {
    // The format 12 header is 16 bytes with numGroups at byte 12. Each 12-byte group is startChar,
    // endChar and startGlyph.
    const uint32_t groups = u32(cmap_, 12);
    uint32_t low = 0, high = groups;
    while (low < high) {  // groups are sorted by their first character
      const uint32_t mid = (low + high) / 2;
      const std::size_t at = 16 + 12 * static_cast<std::size_t>(mid);
      if (at + 12 > cmap_.size()) return 0;
      const uint32_t first = u32(cmap_, at), last = u32(cmap_, at + 4);
      if (c < first) {
        high = mid;
      } else if (c > last) {
        low = mid + 1;
      } else {
        // For example, a group 0x41–0x5A starting at glyph 36 maps 0x43 to 38.
        glyph = u32(cmap_, at + 8) + (c - first);
        break;
      }
    }
  } else if (cmapFormat_ == 4 && c <= 0xFFFF) {
    // segCountX2 at byte 6 halves to the segment count. From byte 14 come endCode, a 2-byte pad,
    // then startCode, idDelta and idRangeOffset.
    const uint32_t segments = u16(cmap_, 6) / 2;
    const std::size_t ends = 14, starts = ends + 2 * static_cast<std::size_t>(segments) + 2;
    const std::size_t deltas = starts + 2 * static_cast<std::size_t>(segments);
    const std::size_t ranges = deltas + 2 * static_cast<std::size_t>(segments);
    uint32_t low = 0, high = segments;
    while (low < high) {  // the first segment whose end is at or above c
      const uint32_t mid = (low + high) / 2;
      if (u16(cmap_, ends + 2 * static_cast<std::size_t>(mid)) < c)
        low = mid + 1;
      else
        high = mid;
    }
    if (low >= segments) return 0;
    const std::size_t seg = 2 * static_cast<std::size_t>(low);
    const uint32_t start = u16(cmap_, starts + seg);
    if (c < start) return 0;
    const uint32_t delta = u16(cmap_, deltas + seg), rangeOffset = u16(cmap_, ranges + seg);
    if (rangeOffset == 0) {
      // The glyph is c + idDelta modulo 65536. For example, c 0x41 with delta 0xFFE3 gives 0x24.
      glyph = (c + delta) & 0xFFFF;
    } else {
      // idRangeOffset counts bytes from its own slot, so the glyph array entry sits at the slot,
      // plus the offset, plus 2 per character past start.
      const uint32_t raw = u16(cmap_, ranges + seg + rangeOffset + 2 * (c - start));
      glyph = raw == 0 ? 0 : (raw + delta) & 0xFFFF;
    }
  }
  // Indices past the glyph count become 0, the .notdef glyph.
  return glyph < static_cast<uint32_t>(glyphCount_) ? glyph : 0;
}

uint32_t TrueTypeFile::glyphOffset(uint32_t glyph) const {
  const std::string_view loca = table("loca");
  // Short loca entries store offsets halved, hence the doubling.
  return longLoca_ ? u32(loca, 4 * static_cast<std::size_t>(glyph))
                   : 2 * u16(loca, 2 * static_cast<std::size_t>(glyph));
}

std::string TrueTypeFile::subset(std::vector<bool> keep) const {
  // A CFF face is not subset: its whole CFF table is returned.
  if (cff_) return std::string(table("CFF "));
  const auto count = static_cast<uint32_t>(glyphCount_);
  // keep is taken by value and padded with false up to the glyph count.
  keep.resize(count, false);
  if (count > 0) keep[0] = true;  // .notdef
  const std::string_view glyf = table("glyf");
  auto glyphData = [&](uint32_t g) {
    const uint32_t from = glyphOffset(g), to = glyphOffset(g + 1);
    // A reversed loca range, or one running past glyf, gives empty data. Such a glyph has no
    // components and is written empty.
    return from <= to && to <= glyf.size() ? glyf.substr(from, to - from) : std::string_view();
  };
  std::vector<uint32_t> pending;
  for (uint32_t g = 0; g < count; ++g)
    if (keep[g]) pending.push_back(g);
  // Each kept composite pulls in its components, and those are scanned in turn, so nested
  // composites are kept to any depth. The keep marks stop a glyph from being visited twice.
  while (!pending.empty()) {
    const uint32_t g = pending.back();
    pending.pop_back();
    for (uint32_t part : components(glyphData(g)))
      if (part < count && !keep[part]) {
        keep[part] = true;
        pending.push_back(part);
      }
  }
  // Glyphs after the last one kept are left out altogether, so that loca and hmtx
  // shrink to what a document of Latin text draws.
  uint32_t kept = count;
  while (kept > 1 && !keep[kept - 1]) --kept;
  std::string newGlyf, newLoca;
  // Dropped glyphs keep their slots with empty loca ranges, so glyph ids in the subset match the
  // original ones. Kept data is padded to 4 bytes.
  for (uint32_t g = 0; g < kept; ++g) {
    put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
    if (!keep[g]) continue;
    newGlyf.append(glyphData(g));
    newGlyf.resize((newGlyf.size() + 3) & ~std::size_t{3}, '\0');
  }
  // The closing entry gives the end of the last glyph, so loca has kept + 1 entries.
  put32(newLoca, static_cast<uint32_t>(newGlyf.size()));
  std::string newHead(table("head"));
  // The new loca is always written with 32-bit offsets, whatever the original used.
  newHead[50] = 0;
  newHead[51] = 1;  // long loca offsets
  // checkSumAdjustment is zeroed before the file is summed, and sfnt() fills it in afterwards.
  std::fill(newHead.begin() + 8, newHead.begin() + 12, '\0');
  std::string newMaxp(table("maxp"));
  newMaxp[4] = static_cast<char>(kept >> 8);
  newMaxp[5] = static_cast<char>(kept & 0xFF);
  // numberOfHMetrics cannot exceed the glyphs kept. For example, with 500 long metrics and 120
  // glyphs kept, 120 long metrics remain.
  const uint32_t longMetrics = std::min(kept, static_cast<uint32_t>(hMetrics_));
  std::string newHhea(table("hhea"));
  newHhea[34] = static_cast<char>(longMetrics >> 8);
  newHhea[35] = static_cast<char>(longMetrics & 0xFF);
  const std::string_view hmtx = table("hmtx");
  std::string newHmtx(hmtx.substr(0, 4 * static_cast<std::size_t>(longMetrics)));
  for (uint32_t g = longMetrics; g < kept; ++g) {
    // Glyphs past the long metrics have only a 2-byte side bearing each, read after the original
    // long metrics. Their advance is still the last long metric's.
    const std::size_t at = 4 * static_cast<std::size_t>(hMetrics_) + 2 * (g - longMetrics);
    put16(newHmtx, u16(hmtx, at));
  }

  std::vector<std::pair<uint32_t, std::string_view>> parts;
  for (const TableEntry& entry : tables_) {
    // Only tables that are in kEmbeddedTables and present in the font are written.
    if (std::find(kEmbeddedTables.begin(), kEmbeddedTables.end(), entry.tag) == kEmbeddedTables.end())
      continue;
    std::string_view data = bytes_.substr(entry.offset, entry.length);
    if (entry.tag == tagOf("glyf")) data = newGlyf;
    if (entry.tag == tagOf("loca")) data = newLoca;
    if (entry.tag == tagOf("head")) data = newHead;
    if (entry.tag == tagOf("maxp")) data = newMaxp;
    if (entry.tag == tagOf("hhea")) data = newHhea;
    if (entry.tag == tagOf("hmtx")) data = newHmtx;
    parts.emplace_back(entry.tag, data);
  }
  return sfnt(std::move(parts), 0x00010000, true);
}

std::string TrueTypeFile::standalone() const {
  std::vector<std::pair<uint32_t, std::string_view>> parts;
  for (const TableEntry& entry : tables_)
    parts.emplace_back(entry.tag, bytes_.substr(entry.offset, entry.length));
  // The head table stays as it is: a face loaded from these bytes is then seen to be
  // the face of the file.
  return sfnt(std::move(parts), cff_ ? tagOf("OTTO") : 0x00010000, false);
}

std::string TrueTypeFile::sfnt(std::vector<std::pair<uint32_t, std::string_view>> parts, uint32_t version,
                               bool adjustChecksum) {
  // Directory entries must be sorted by tag. The table data is then laid out in that same order.
  std::sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  const auto tables = static_cast<uint32_t>(parts.size());
  uint32_t power = 1, log = 0;
  while (power * 2 <= tables) power *= 2, ++log;
  put32(out, version);
  put16(out, tables);
  put16(out, power * 16);
  put16(out, log);
  put16(out, tables * 16 - power * 16);
  // Table data starts after the 12-byte header and 16 bytes per directory entry. Each table is
  // padded to 4 bytes, so every offset stays aligned.
  std::size_t offset = 12 + 16 * parts.size(), headOffset = 0;
  for (const auto& [tag, data] : parts) {
    put32(out, tag);
    put32(out, checksum(data));
    put32(out, static_cast<uint32_t>(offset));
    put32(out, static_cast<uint32_t>(data.size()));
    if (tag == tagOf("head")) headOffset = offset;
    offset += (data.size() + 3) & ~std::size_t{3};
  }
  for (const auto& [tag, data] : parts) {
    out.append(data);
    out.resize((out.size() + 3) & ~std::size_t{3}, '\0');
  }
  if (headOffset == 0 || !adjustChecksum) return out;
  // The adjustment makes the whole file sum to 0xB1B0AFBA. This relies on the head field being
  // zero when the sum is taken, as subset() leaves it.
  const uint32_t adjustment = 0xB1B0AFBAu - checksum(out);
  for (int k = 0; k < 4; ++k)
    out[headOffset + 8 + static_cast<std::size_t>(k)] = static_cast<char>(adjustment >> (24 - 8 * k) & 0xFF);
  return out;
}

}  // namespace quillo::engine
