// What a laid-out page draws, in twips from the top left corner of the paper: filled
// areas (shading), pictures, straight rules (borders, underlines, leaders), glyph runs of
// one face and size, and link areas. They are drawn in that order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/color.h"
#include "document/picture.h"

namespace quillo::engine {

struct GlyphRunItem {
  int face = 0;    // FontBook face id
  float size = 0;  // em size in twips
  float y = 0;     // baseline
  // Glyph numbers: TrueType and OpenType fonts count their glyphs in 16 bits, and a
  // long document holds millions of them.
  std::vector<uint16_t> glyphs;
  std::vector<float> xs;  // left edge of each glyph
  Rgb color = kBlack;
  // Drawn only between these heights where clipBottom > clipTop (a line cut by the
  // edge of a row of exact height).
  float clipTop = 0;
  float clipBottom = 0;
  bool clipped() const { return clipBottom > clipTop; }
  bool operator==(const GlyphRunItem&) const = default;
};

enum class RuleStyle : uint8_t { Solid, Dotted, Dashed };

struct RuleItem {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float width = 0;
  Rgb color = kBlack;
  RuleStyle style = RuleStyle::Solid;
  bool operator==(const RuleItem&) const = default;
};

struct FillItem {
  float x = 0, y = 0, width = 0, height = 0;
  Rgb color = kBlack;
  bool operator==(const FillItem&) const = default;
};

// A picture drawn into a box; the crop fractions (0 to 1) cut that share off each edge
// of the image before it is scaled into the box.
struct ImageItem {
  float x = 0, y = 0, width = 0, height = 0;
  std::shared_ptr<const PictureData> picture;  // never null
  float cropLeft = 0, cropTop = 0, cropRight = 0, cropBottom = 0;
  bool operator==(const ImageItem&) const = default;
};

// An area that leads to `target` (a URI) when clicked in a PDF viewer.
struct LinkItem {
  float x = 0, y = 0, width = 0, height = 0;
  std::string target;
  bool operator==(const LinkItem&) const = default;
};

// A piece of drawing positioned relative to some origin; pages and laid-out boxes.
struct Fragment {
  std::vector<GlyphRunItem> glyphRuns;
  std::vector<RuleItem> rules;
  std::vector<FillItem> fills;
  std::vector<ImageItem> images;
  std::vector<LinkItem> links;
  // Objects in front of the text (a shape over it): drawn after every part of the page,
  // in the same order of kinds. Null while there are none.
  std::shared_ptr<Fragment> front;

  // Appends another fragment moved by (dx, dy).
  void append(const Fragment& other, float dx, float dy);
  // The same, taking the other fragment's items over instead of copying them.
  void append(Fragment&& other, float dx, float dy);
  Fragment& frontLayer();
  bool empty() const {
    return glyphRuns.empty() && rules.empty() && fills.empty() && images.empty() && links.empty() &&
           (!front || front->empty());
  }
  bool operator==(const Fragment& other) const;
};

// A drawing that many pages show alike (a header laid out once), placed at (dx, dy).
struct SharedFragment {
  std::shared_ptr<const Fragment> fragment;  // never null
  float dx = 0, dy = 0;
};

// A header or footer of which a page keeps only what it shows (a page showing the page
// number in every line of a long header would otherwise keep a copy of its own): laid out
// again whenever the page is drawn.
struct LateStory {
  int story = -1;           // as Section::stories counts them
  uint32_t section = 0;     // the page's: its geometry and number format
  int page = 1, pages = 1;  // the numbers its fields show
  int sectionPages = 1;
  float top = 0;    // of the story on the paper
  uint32_t at = 0;  // drawn after this many of the page's shared parts
  bool footer = false;

  // Whether both draw the same (where they stand among the shared parts aside).
  bool sameDrawing(const LateStory& other) const {
    return story == other.story && section == other.section && page == other.page && pages == other.pages &&
           sectionPages == other.sectionPages && top == other.top && footer == other.footer;
  }
};

// Lays late stories out when their page is drawn; whoever lays the pages out makes it and
// keeps what it needs (the document and its fonts) alive as long as the pages are drawn.
class LateStories {
 public:
  virtual ~LateStories() = default;
  // The parts the story draws, placed on the paper.
  virtual std::shared_ptr<const std::vector<SharedFragment>> parts(const LateStory& story) = 0;
};

struct DisplayPage {
  int width = 0;
  int height = 0;
  Fragment content;  // the page's own drawing
  std::vector<SharedFragment> shared;
  std::vector<LateStory> late;
  std::shared_ptr<LateStories> stories;  // lays out `late`; null without any

  // Whether anything is drawn besides the page's own drawing.
  bool hasParts() const { return !shared.empty() || !late.empty(); }

  // Calls f(fragment, dx, dy) for the page's own drawing, then for each shared part, the
  // late stories laid out among them where they stand.
  template <typename F>
  void forEachPart(F&& f) const {
    f(content, 0.0f, 0.0f);
    std::size_t next = 0;
    const auto lateUpTo = [&](std::size_t at) {
      for (; next < late.size() && late[next].at <= at; ++next) {
        const std::shared_ptr<const std::vector<SharedFragment>> parts = stories->parts(late[next]);
        for (const SharedFragment& part : *parts) f(*part.fragment, part.dx, part.dy);
      }
    };
    for (std::size_t i = 0; i < shared.size(); ++i) {
      lateUpTo(i);
      f(*shared[i].fragment, shared[i].dx, shared[i].dy);
    }
    lateUpTo(shared.size());
  }

  // The same for one layer: each part's own drawing, or (`front`) what stands in front of
  // its text, which is drawn after every part's own.
  template <typename F>
  void forEachPart(bool front, F&& f) const {
    forEachPart([&](const Fragment& part, float dx, float dy) {
      if (!front) {
        f(part, dx, dy);
      } else if (part.front) {
        f(*part.front, dx, dy);
      }
    });
  }

  // Whether any part has something in front of its text.
  bool hasFront() const {
    bool any = false;
    forEachPart([&](const Fragment& part, float, float) { any = any || part.front != nullptr; });
    return any;
  }

  // The same, each part followed by what stands in front of its text: for what is collected
  // from every layer alike (faces, pictures).
  template <typename F>
  void forEachLayer(F&& f) const {
    forEachPart([&](const Fragment& part, float dx, float dy) {
      f(part, dx, dy);
      if (part.front) f(*part.front, dx, dy);
    });
  }
};

}  // namespace quillo::engine
