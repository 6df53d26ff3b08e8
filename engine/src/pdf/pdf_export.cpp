/*
 * Turns laid-out pages into a complete PDF file, or nothing when there are no pages or a face the
 * pages draw with cannot be embedded. exportPdf reserves numbers for the catalog, page tree,
 * information dictionary, metadata and one resources dictionary shared by every page, then goes
 * through the pages once: EmbeddedFaces loads each face a page draws with, its pictures and link
 * annotations are written, and pageContent writes its content stream while marking in each PdfFace
 * the glyphs it uses. Only after the last page are the fonts written, each subset to the glyphs
 * marked, followed by the resources, page tree, information dictionary, metadata, catalog and
 * cross-reference table.
 */
#include "pdf/pdf_export.h"

#include <QByteArray>
#include <QRawFont>
#include <cctype>
#include <cmath>
#include <ctime>
#include <memory>
#include <unordered_set>

#include "fonts/truetype_file.h"
#include "pdf/pdf_date.h"
#include "pdf/pdf_images.h"
#include "pdf/pdf_object_writer.h"
#include "pdf/pdf_page_content.h"
#include "rtf/codepages.h"

namespace quillo::engine {
namespace {

// Twentieths of a point: a page 12240 twips wide is 612 points.
constexpr double kPointsPerTwip = 0.05;
// Font descriptor flag bits as PDF numbers them: bit 6 (32) for a nonsymbolic font, bit 7 (64) for
// an italic one.
constexpr int kNonSymbolic = 32;
constexpr int kItalic = 64;

// The file must be the very face Qt loaded: glyph numbers and widths come from it.
bool sameFace(const TrueTypeFile& file, const QRawFont& raw) {
  // The two head tables are compared byte for byte, so any difference in the table makes the file
  // count as another face.
  const QByteArray head = raw.fontTable("head");
  return file.table("head") == std::string_view(head.constData(), static_cast<std::size_t>(head.size()));
}

// PDF glyph space has 1000 units to the em: an advance of 1229 in a font of 2048 units per em
// becomes about 600.098.
double scaled(const TrueTypeFile& file, double designUnits) {
  return designUnits * 1000.0 / file.unitsPerEm();
}

// Widths are kept for every glyph of the font, to thousandths, while the used flags all start
// false and are set by pageContent as glyphs are drawn.
PdfFace facePlan(const TrueTypeFile& file) {
  PdfFace face;
  face.widths.resize(static_cast<std::size_t>(file.glyphCount()));
  for (std::size_t g = 0; g < face.widths.size(); ++g)
    face.widths[g] = std::round(scaled(file, file.advance(static_cast<uint32_t>(g))) * 1000.0) / 1000.0;
  face.used.assign(face.widths.size(), false);
  return face;
}

// The faces pages draw with, each made ready for embedding when a page first draws with it:
// the pages are gone through once, so that a page whose header is laid out when drawn is
// laid out once.
class EmbeddedFaces {
 public:
  // Only a reference is kept, so the FontBook has to outlive this object.
  explicit EmbeddedFaces(const FontBook& fonts) : fonts_(fonts) {}

  // False when a face the page draws with cannot be embedded, or a run names no face.
  bool addFacesOf(const DisplayPage& page) {
    // Once a face fails, the && stops add() from being called for the page's later runs; the
    // export is abandoned anyway.
    bool ok = true;
    page.forEachLayer([&](const Fragment& part, float, float) {
      for (const GlyphRunItem& run : part.glyphRuns) ok = ok && add(run.face);
    });
    return ok;
  }

  std::vector<PdfFace>& faces() { return faces_; }
  // Null for an id no page drew with and for a face whose Qt font was not valid; such faces get no
  // font objects.
  const TrueTypeFile* file(std::size_t face) const { return files_[face].get(); }

 private:
  // A face is looked at once: it is marked seen before loading, and later calls return true at
  // once. The three vectors grow together to the highest id plus one, ids between staying empty.
  bool add(int face) {
    if (face < 0) return false;
    const auto id = static_cast<std::size_t>(face);
    if (id < seen_.size() && seen_[id]) return true;
    if (id >= seen_.size()) {
      seen_.resize(id + 1, false);
      files_.resize(id + 1);
      faces_.resize(id + 1);
    }
    seen_[id] = true;
    // A face measured from its file is that file; any other must be the one Qt loaded.
    const QRawFont* raw = fonts_.measuredFromFile(face) ? nullptr : &fonts_.rawFont(face);
    // Returning true without a file leaves the face's widths empty, and appendText skips runs of a
    // face with no widths, so the export goes on without them.
    if (raw != nullptr && !raw->isValid()) return true;  // drawn nowhere by the painter either
    files_[id] = std::make_unique<TrueTypeFile>();
    if (!files_[id]->load(fonts_.fileName(face), fonts_.faceIndex(face)) ||
        (raw != nullptr && !sameFace(*files_[id], *raw)))
      return false;
    // The plan is only made once the file has loaded and matched the face Qt measured with.
    faces_[id] = facePlan(*files_[id]);
    return true;
  }

  // Reference to the caller's FontBook, which supplies each face's file name, face index and Qt
  // font.
  const FontBook& fonts_;
  // Indexed by face id: whether add() has already handled that face.
  std::vector<bool> seen_;
  // The loaded font file per face id, null when none was loaded.
  std::vector<std::unique_ptr<TrueTypeFile>> files_;
  // Widths and used glyphs per face id, handed to pageContent and then to writeFont.
  std::vector<PdfFace> faces_;
};

// Six capital letters naming a subset, as PDF wants them before a subset font's name.
std::string subsetTag(int face) {
  // Three letters from the face id in base 26, lowest digit first: face 27 gives 1, 1, 0, so the
  // tag is "QLRBBA+".
  std::string tag = "QLR";
  for (int i = 0, n = face; i < 3; ++i, n /= 26) tag.push_back(static_cast<char>('A' + n % 26));
  return tag + '+';
}

// The /W array lists only runs of consecutive used glyphs, each as a first glyph followed by its
// widths: used glyphs 3, 4 and 7 give "[3[w3 w4]7[w7]]". Unused glyphs fall back to /DW 0.
std::string widthsArray(const PdfFace& face) {
  std::string out = "[";
  std::size_t g = 0;
  while (g < face.used.size()) {
    if (!face.used[g]) {
      ++g;
      continue;
    }
    out += std::to_string(g) + '[';
    for (; g < face.used.size() && face.used[g]; ++g) {
      appendNumber(out, face.widths[g], 3);
      out += ' ';
    }
    // The space after the run's last width becomes the run's closing bracket.
    out.back() = ']';
  }
  return out + ']';
}

// Always four hex digits, the low 16 bits of the value, most significant first.
void appendHex(std::string& out, unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

// Characters above U+FFFF become a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving D83D
// and DE00. Values past U+10FFFF are written as U+FFFD.
void appendUtf16(std::string& entry, char32_t c) {
  if (c >= 0x10000 && c <= 0x10FFFF) {
    appendHex(entry, 0xD800 + ((c - 0x10000) >> 10));
    appendHex(entry, 0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    appendHex(entry, c <= 0xFFFF ? static_cast<unsigned>(c) : 0xFFFDu);
  }
}

// Each drawn glyph's text: its character, or a ligature's letters.
std::string toUnicodeCMap(const PdfFace& face,
                          const std::vector<std::pair<uint32_t, std::u32string>>& glyphTexts) {
  // The first non-empty text given for a used glyph wins; glyphs never drawn and glyph 0, the
  // font's missing-glyph slot, get no entry.
  std::vector<const std::u32string*> text(face.used.size(), nullptr);
  for (const auto& [glyph, letters] : glyphTexts)
    if (glyph < text.size() && text[glyph] == nullptr && face.used[glyph] && !letters.empty())
      text[glyph] = &letters;
  std::vector<std::string> entries;
  for (std::size_t g = 1; g < text.size(); ++g) {
    if (text[g] == nullptr) continue;
    std::string entry = "<";
    appendHex(entry, static_cast<unsigned>(g));
    entry += "> <";
    for (const char32_t c : *text[g]) appendUtf16(entry, c);
    entries.push_back(entry + ">\n");
  }
  std::string out =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo <</Registry (Adobe) /Ordering (UCS) /Supplement 0>> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // bfchar blocks are written in batches of at most 100 entries, the limit a CMap block allows:
  // 250 entries make blocks of 100, 100 and 50.
  for (std::size_t i = 0; i < entries.size(); i += 100) {
    const std::size_t n = std::min<std::size_t>(100, entries.size() - i);
    out += std::to_string(n) + " beginbfchar\n";
    for (std::size_t k = i; k < i + n; ++k) out += entries[k];
    out += "endbfchar\n";
  }
  return out + "endcmap\nCMapName currentdict /CMapResource defineresource pop\nend\nend\n";
}

// The descriptor's metrics are scaled to the 1000-unit glyph space like the widths; TrueType
// outlines are referred to as FontFile2 and CFF outlines as FontFile3.
std::string descriptor(const TrueTypeFile& file, const std::string& name, int fontFile) {
  std::string out = "<</Type/FontDescriptor/FontName/" + name + "/Flags ";
  out += std::to_string(kNonSymbolic | (file.italicAngle() != 0 ? kItalic : 0));
  out += "/FontBBox[";
  for (int i = 0; i < 4; ++i) {
    appendNumber(out, scaled(file, file.boundingBox()[i]), 0);
    out += i < 3 ? " " : "]";
  }
  out += "/ItalicAngle ";
  appendNumber(out, file.italicAngle(), 2);
  out += "/Ascent ";
  appendNumber(out, scaled(file, file.ascent()), 0);
  out += "/Descent ";
  appendNumber(out, scaled(file, file.descent()), 0);
  out += "/CapHeight ";
  appendNumber(out, scaled(file, file.capHeight()), 0);
  return out + (file.cffOutlines() ? "/StemV 80/FontFile3 " : "/StemV 80/FontFile2 ") +
         std::to_string(fontFile) + " 0 R>>";
}

// Writes the font objects of one face; returns the number of its Type0 font.
int writeFont(PdfObjectWriter& pdf, const TrueTypeFile& file, const PdfFace& face, int faceId,
              const std::vector<std::pair<uint32_t, std::u32string>>& glyphTexts) {
  // All five numbers are reserved first because the objects refer to one another in both
  // directions.
  const int type0 = pdf.reserve(), cidFont = pdf.reserve(), desc = pdf.reserve(), program = pdf.reserve(),
            cmap = pdf.reserve();
  const std::string name = subsetTag(faceId) + file.postScriptName();
  // With Identity-H each two-byte code in a content string is the CID, and pageContent writes
  // glyph numbers there; for TrueType the identity CIDToGIDMap then maps each CID to the same
  // glyph.
  pdf.object(type0, "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[" +
                        std::to_string(cidFont) + " 0 R]/ToUnicode " + std::to_string(cmap) + " 0 R>>");
  pdf.object(cidFont,
             std::string(file.cffOutlines() ? "<</Type/Font/Subtype/CIDFontType0/BaseFont/"
                                            : "<</Type/Font/Subtype/CIDFontType2/BaseFont/") +
                 name + "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " +
                 std::to_string(desc) + (file.cffOutlines() ? " 0 R" : " 0 R/CIDToGIDMap/Identity") +
                 "/DW 0/W" + widthsArray(face) + ">>");
  pdf.object(desc, descriptor(file, name, program));
  // The used flags are complete here, since exportPdf writes fonts only after every page's
  // content.
  const std::string subset = file.subset(face.used);
  // CFF outlines go in whole; a CFF font that is not CID-keyed takes the CIDs as glyph
  // numbers, as the identity encoding writes them.
  pdf.stream(program,
             file.cffOutlines() ? std::string("/Subtype/CIDFontType0C")
                                : "/Length1 " + std::to_string(subset.size()),
             subset, true);
  pdf.stream(cmap, "", toUnicodeCMap(face, glyphTexts), true);
  return type0;
}

// Information strings are taken as Windows-1250 bytes, each byte becoming one character.
std::u32string decoded(const std::string& windows1250) {
  std::u32string out;
  for (unsigned char c : windows1250) out.push_back(decodeByte(1250, c));
  return out;
}

// Empty fields are left out; /CreationDate is always written, from the creation date text or, when
// that does not parse, the present moment.
std::string infoDictionary(const PdfInfo& info) {
  std::string out = "<<";
  const std::pair<const char*, const std::string*> fields[] = {{"Title", &info.title},
                                                               {"Subject", &info.subject},
                                                               {"Author", &info.author},
                                                               {"Keywords", &info.keywords},
                                                               {"Creator", &info.creator},
                                                               {"Producer", &info.producer},
                                                               {"CreationTime", &info.creationDate}};
  for (const auto& [key, text] : fields) {
    if (text->empty()) continue;
    out += '/';
    out += key;
    out += ' ';
    appendTextString(out, decoded(*text));
  }
  return out + "/CreationDate (" + pdfDateString(pdfDateFrom(info.creationDate)) + ")>>";
}

// The page size in points: 11906 by 16838 twips gives "[0 0 595.3 841.9]".
std::string mediaBox(const DisplayPage& page) {
  std::string out = "[0 0 ";
  appendNumber(out, page.width * kPointsPerTwip, 3);
  out += ' ';
  appendNumber(out, page.height * kPointsPerTwip, 3);
  return out + ']';
}

// A URI as a PDF string: 7-bit ASCII, so other bytes are percent-encoded; parentheses
// and backslashes escaped.
std::string uriString(std::string_view uri) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "(";
  for (const char ch : uri) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x21 || c > 0x7E) {
      out += '%';
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
      continue;
    }
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += static_cast<char>(c);
  }
  return out + ')';
}

// Whether a reader may be asked to open the target: a web page or a mail only. Scripts,
// local and network files and inline data (javascript:, file:, smb:, data: ...) never.
bool opensSafely(std::string_view target) {
  // A target without a colon has no scheme and is refused; the scheme is lower-cased first, so
  // "HTTPS:" is accepted.
  const std::size_t colon = target.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(target.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

// The page's link areas as link annotations that open their URI; empty without any.
std::string annotations(PdfObjectWriter& pdf, const DisplayPage& page) {
  // Each link is moved by its part's offset so that every rectangle is in page coordinates.
  std::vector<LinkItem> links;
  page.forEachPart([&](const Fragment& part, float dx, float dy) {
    for (LinkItem link : part.links) {
      link.x += dx;
      link.y += dy;
      links.push_back(std::move(link));
    }
  });
  std::string refs;
  for (const LinkItem& link : links) {
    // A refused link gets no annotation and reserves no object number.
    if (!opensSafely(link.target)) continue;
    const int id = pdf.reserve();
    std::string body = "<</Type/Annot/Subtype/Link/Rect[";
    appendNumber(body, link.x * kPointsPerTwip, 2);
    body += ' ';
    // Twips measured down from the top become points up from the bottom: on a 15840-twip page a
    // link at y 1000, 240 high, spans 730 to 742 points.
    appendNumber(body, (static_cast<double>(page.height) - link.y - link.height) * kPointsPerTwip, 2);
    body += ' ';
    appendNumber(body, (link.x + link.width) * kPointsPerTwip, 2);
    body += ' ';
    appendNumber(body, (static_cast<double>(page.height) - link.y) * kPointsPerTwip, 2);
    body += "]/Border[0 0 0]/A<</S/URI/URI" + uriString(link.target) + ">>>>";
    pdf.object(id, body);
    refs += std::to_string(id) + " 0 R ";
  }
  // An empty result leaves /Annots out of the page dictionary altogether.
  if (refs.empty()) return {};
  // The space after the last reference becomes the array's closing bracket.
  refs.back() = ']';
  return "/Annots[" + refs;
}

}  // namespace

std::optional<std::string> exportPdf(const std::vector<DisplayPage>& pages, const FontBook& fonts,
                                     const PdfInfo& info, std::string_view xmp) {
  if (pages.empty()) return std::nullopt;
  EmbeddedFaces embedded(fonts);
  PdfObjectWriter pdf;
  // Reserved before any page, since each page object refers to the page tree and the shared
  // resources.
  const int catalog = pdf.reserve(), tree = pdf.reserve(), infoId = pdf.reserve(), metadata = pdf.reserve(),
            resources = pdf.reserve();
  PdfImageNumbers images;
  // Shared by all pages, so each picture is written at most once, wherever it recurs.
  std::unordered_set<const PictureData*> picturesTried;
  std::string kids;
  for (const DisplayPage& page : pages) {
    // One face that cannot be embedded abandons the whole file, leaving the caller to paint
    // through Qt instead.
    if (!embedded.addFacesOf(page)) return std::nullopt;
    writeImages(pdf, page, images, picturesTried);
    const int pageId = pdf.reserve(), content = pdf.reserve();
    const std::string annots = annotations(pdf, page);
    pdf.object(pageId, "<</Type/Page/Parent " + std::to_string(tree) + " 0 R/MediaBox" + mediaBox(page) +
                           "/Resources " + std::to_string(resources) + " 0 R/Contents " +
                           std::to_string(content) + " 0 R" + annots + ">>");
    // pageContent also marks the glyphs used in embedded.faces(), which the font subsets below
    // depend on.
    pdf.stream(content, "", pageContent(page, embedded.faces(), images), true);
    kids += std::to_string(pageId) + " 0 R ";
  }
  std::string fontDict = "<<";
  const std::vector<PdfFace>& faces = embedded.faces();
  // Run after the last page, when every face drawn is known and its used glyphs are final.
  for (std::size_t id = 0; id < faces.size(); ++id) {
    const TrueTypeFile* file = embedded.file(id);
    if (file == nullptr) continue;
    std::vector<std::pair<uint32_t, std::u32string>> texts;
    // Single characters go in first; since toUnicodeCMap keeps the first text per glyph, a glyph
    // with its own character keeps it over a ligature's letters.
    for (const auto& [glyph, c] : fonts.glyphCharacters(static_cast<int>(id)))
      texts.emplace_back(glyph, std::u32string(1, c));
    for (auto& entry : fonts.ligatureTexts(static_cast<int>(id))) texts.push_back(std::move(entry));
    const int font = writeFont(pdf, *file, faces[id], static_cast<int>(id), texts);
    // The resource name /F<face id> is the one the text operators in pageContent select.
    fontDict += "/F" + std::to_string(id) + ' ' + std::to_string(font) + " 0 R";
  }
  const std::string procSet = images.empty() ? "/ProcSet[/PDF/Text]" : "/ProcSet[/PDF/Text/ImageB/ImageC]";
  // One resources dictionary for every page, holding all fonts and all images.
  pdf.object(resources, "<</Font" + fontDict + ">>" + xObjectResources(images) + procSet + ">>");
  pdf.object(tree, "<</Type/Pages/Kids[" + kids + "]/Count " + std::to_string(pages.size()) + ">>");
  pdf.object(infoId, infoDictionary(info));
  // The XMP packet is stored uncompressed.
  pdf.stream(metadata, "/Type/Metadata/Subtype/XML", xmp, false);
  pdf.object(catalog, "<</Type/Catalog/Pages " + std::to_string(tree) + " 0 R/Metadata " +
                          std::to_string(metadata) + " 0 R>>");
  // The information dictionary goes into the trailer beside the catalog.
  return pdf.finish(catalog, infoId);
}

}  // namespace quillo::engine
