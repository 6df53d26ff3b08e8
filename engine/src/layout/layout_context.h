// Shared state of one layout run: the document, its fonts and the faces chosen for
// each character format.
#pragma once

#include <map>
#include <memory>
#include <tuple>

#include "document/document.h"
#include "fonts/font_book.h"
#include "layout/hyphenation.h"

namespace quillo::engine {

// Line metrics of a face at a size, in whole twips as the line height adds them up.
struct LineMetrics {
  int ascent = 0;
  int descent = 0;  // includes the line gap
};

class LayoutContext {
 public:
  LayoutContext(const Document& doc, FontBook& fonts);

  const Document& doc() const { return doc_; }
  FontBook& fonts() { return fonts_; }
  // The face a character format draws with.
  int face(const CharFormat& format);
  // The face that draws c in a format: the format's face, or the fallback face.
  int faceFor(int formatFace, const CharFormat& format, char32_t c);
  LineMetrics lineMetrics(int face, float size);
  // A stand-in for a symbol that neither the format's face nor the fallback face can
  // draw (a close relative), or c itself.
  char32_t drawable(int formatFace, const CharFormat& format, char32_t c);
  // The decimal separator of a language (\lang; 0 for the document's).
  char32_t decimalSeparator(int language) const;
  // What page-number fields show in the text being laid out now.
  struct PageNumbers {
    int page = 1;
    int pages = 1;
    int sectionPages = 1;
    NumberFormat format = NumberFormat::Decimal;  // of the page's section
  };
  const PageNumbers& pageNumbers() const { return numbers_; }
  void setPageNumbers(const PageNumbers& numbers) { numbers_ = numbers; }
  // Whether text laid out since the reset showed the number of pages of the document
  // or of a section.
  void resetCountsShown() { countsShown_ = false; }
  void noteCountsShown() { countsShown_ = true; }
  bool countsShown() const { return countsShown_; }
  int defaultTab() const { return doc_.page.defaultTab > 0 ? doc_.page.defaultTab : 720; }
  // The hyphenation patterns of the languages laid out so far.
  Hyphenation& hyphenation();

 private:
  const Document& doc_;
  FontBook& fonts_;
  std::map<std::tuple<int, bool, bool>, int> faces_;
  std::map<std::pair<int, float>, LineMetrics> metrics_;
  PageNumbers numbers_;
  bool countsShown_ = false;
  std::unique_ptr<Hyphenation> hyphenation_;
};

// Font size of a format in twips.
inline float sizeInTwips(const CharFormat& format) { return static_cast<float>(format.halfPoints) * 10.0f; }

}  // namespace quillo::engine
