#include "layout/paragraph_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "document/utf8.h"
#include "fonts/ligatures.h"
#include "layout/char_effects.h"
#include "layout/floats.h"
#include "layout/footnotes.h"
#include "layout/layout.h"
#include "layout/number_format.h"

namespace quillo::engine {
namespace {

constexpr float kEpsilon = 0.5f;
// Stands for a picture among the characters of a line.
constexpr char32_t kPictureChar = U'\uFFFC';

struct Glyph {
  char32_t c = 0;
  int face = 0;
  float size = 0;
  float advance = 0;
  const CharFormat* format = nullptr;
  uint16_t ligature = 0;  // the glyph drawn for this and the next `parts` - 1 characters
  uint8_t parts = 0;
  bool joined = false;  // drawn by the ligature before it
};

struct Placed {
  std::size_t glyph = 0;
  float x = 0;
  float width = 0;                     // a tab's width is the gap it spans
  TabLeader leader = TabLeader::None;  // of a tab
};

bool isSpace(char32_t c) { return c == U' ' || c == U'\u00A0'; }

// Splits a paragraph's runs at page breaks into pieces of (run, text) pairs.
struct Piece {
  std::vector<const Run*> runs;
  std::vector<std::string_view> texts;  // UTF-8
  CharFormat lastFormat;
  bool empty() const {
    for (auto t : texts)
      if (!t.empty()) return false;
    for (const Run* run : runs)
      if (run->picture) return false;
    return true;
  }
};

// The character a glyph shows: both kinds of hyphen the word processors write show
// as a plain one (a soft hyphen only at the end of a line).
char32_t shown(char32_t c) { return c == kSoftHyphen || c == kNonBreakingHyphen ? U'-' : c; }

// One character with its face and advance resolved.
Glyph shapeOne(char32_t c, const CharFormat& format, int face, float size, LayoutContext& context) {
  if (format.caps != Caps::None && c >= 0x20) c = capital(c, format, size);
  if (c >= 0x20 && c != kSoftHyphen && c != kNonBreakingHyphen) c = context.drawable(face, format, c);
  Glyph g{c, face, size, 0, &format};
  if (c >= 0x20) {
    g.face = context.faceFor(face, format, shown(c));
    const double em = context.fonts().metrics(g.face).unitsPerEm;
    // A soft hyphen takes room only where a line breaks at it.
    if (c != kSoftHyphen)
      g.advance = static_cast<float>(context.fonts().advance(g.face, shown(c)) * size / em);
  }
  if (format.expand != 0 && c != kLineBreakChar)
    g.advance = std::max(0.0f, g.advance + static_cast<float>(format.expand));  // condensed, never backwards
  return g;
}

// The glyphs of one piece, numbered from its start, shaped only as far as line breaking
// has looked and dropped once their line is built: a paragraph of any length needs the
// memory of a line or two, not 24 bytes for every character it holds.
class GlyphStream {
 public:
  GlyphStream(const Piece& piece, LayoutContext& context) : piece_(piece), context_(context) {}

  // Whether the piece has a glyph i, shaping up to it and one beyond: kerning with the
  // glyph that follows settles a glyph's advance.
  bool has(std::size_t i) {
    while ((i + 1 >= end() || ligated_ <= i + 1) && shapeNext()) {
    }
    return i < end();
  }
  // A glyph that has() has reached and that has not been dropped.
  const Glyph& operator[](std::size_t i) const { return glyphs_[i - base_]; }
  // The picture a kPictureChar glyph i stands for.
  const InlinePicture& picture(std::size_t i) const {
    const auto before = [](const std::pair<std::size_t, const InlinePicture*>& entry, std::size_t glyph) {
      return entry.first < glyph;
    };
    return *std::lower_bound(pictures_.begin(), pictures_.end(), i, before)->second;
  }

  // Glyphs before i are not asked for again. Storage is given back once at least half
  // of it is dropped, so that each glyph is moved at most once on average.
  void dropBefore(std::size_t i) {
    kept_ = std::clamp(i, kept_, end());
    const std::size_t dropped = kept_ - base_;
    if (dropped == 0 || dropped * 2 < glyphs_.size()) return;
    glyphs_.erase(glyphs_.begin(), glyphs_.begin() + static_cast<std::ptrdiff_t>(dropped));
    base_ = kept_;
  }

 private:
  std::size_t end() const { return base_ + glyphs_.size(); }

  // Shapes the next character; false at the end of the piece. Every run's face is
  // resolved when the run is reached, empty runs too, as fonts are numbered in that order.
  bool shapeNext() {
    while (run_ < piece_.texts.size()) {
      const CharFormat& format = piece_.runs[run_]->format;
      if (face_ < 0 && !format.hidden) {
        face_ = context_.face(format);
        size_ = drawnSize(format);
      }
      const std::string_view text = piece_.texts[run_];
      if (offset_ == 0 && piece_.runs[run_]->picture) {
        addPicture(*piece_.runs[run_]->picture, format);
        return true;
      }
      if (offset_ < text.size() && !format.hidden) {
        const Glyph g = shapeOne(nextUtf8(text, offset_), format, face_, size_, context_);
        if (!glyphs_.empty()) kern(glyphs_.back(), g);
        glyphs_.push_back(g);
        while (ligated_ + Ligatures::kMaxLength < end()) ligate();
        return true;
      }
      ++run_;
      offset_ = 0;
      face_ = -1;
    }
    while (ligated_ < end()) ligate();
    return false;
  }

  // Letters a ligature may join: of one face, size and format, drawn as they are.
  static bool joinable(const Glyph& g, const Glyph& first) {
    return g.c > 0x20 && g.c != kPictureChar && g.c != kSoftHyphen && g.c != kNonBreakingHyphen &&
           g.c != U'\u00A0' && g.face == first.face && g.size == first.size && g.format->expand == 0 &&
           (g.format == first.format || *g.format == *first.format);
  }

  // Settles whether the glyph ligated_ starts one of its font's standard ligatures, as
  // OpenType text is set by default: the first letter then draws the ligature and takes
  // its advance, the others take none.
  void ligate() {
    Glyph& first = glyphs_[ligated_ - base_];
    FontBook& fonts = context_.fonts();
    if (first.face != ligatureFace_) {
      ligatureFace_ = first.face;
      ligatureTable_ = fonts.ligatures(first.face);
    }
    const Ligatures* table = ligatureTable_ != nullptr && joinable(first, first) ? ligatureTable_ : nullptr;
    std::array<uint16_t, Ligatures::kMaxLength> ids{};
    std::size_t count = 0;
    if (table != nullptr) {
      for (std::size_t q = ligated_; q < end() && count < ids.size(); ++q) {
        const Glyph& g = glyphs_[q - base_];
        if (!joinable(g, first)) break;
        ids[count++] = static_cast<uint16_t>(fonts.glyph(g.face, g.c));
        if (count == 1 && !table->starts(ids[0])) break;
      }
    }
    const Ligatures::Match match = table != nullptr ? table->at(ids.data(), count) : Ligatures::Match{};
    if (match.glyph == 0) {
      ++ligated_;
      return;
    }
    const double em = fonts.metrics(first.face).unitsPerEm;
    first.ligature = match.glyph;
    first.parts = static_cast<uint8_t>(match.length);
    first.advance = static_cast<float>(fonts.glyphAdvance(first.face, match.glyph) * first.size / em);
    const std::size_t next = ligated_ + match.length;
    if (next < end()) kernGlyphs(first, first.ligature, glyphs_[next - base_]);
    for (std::size_t q = ligated_ + 1; q < next; ++q) {
      glyphs_[q - base_].joined = true;
      glyphs_[q - base_].advance = 0;
    }
    ligated_ = next;
  }

  // Pairs of one format and face are kerned where their text asks for it at its size;
  // a change of format ends the stretch of text kerned together.
  void kern(Glyph& left, const Glyph& right) {
    const CharFormat& format = *right.format;
    if (format.kerning <= 0 || format.halfPoints < format.kerning ||
        (left.format != right.format && !(*left.format == format)) || left.face != right.face ||
        left.size != right.size || left.c < 0x20 || right.c < 0x20 || left.c == kPictureChar ||
        left.c == kSoftHyphen || right.c == kSoftHyphen)
      return;
    kernGlyphs(left, context_.fonts().glyph(left.face, shown(left.c)), right);
  }

  void kernGlyphs(Glyph& left, uint32_t leftGlyph, const Glyph& right) {
    const CharFormat& format = *right.format;
    if (format.kerning <= 0 || format.halfPoints < format.kerning || left.face != right.face ||
        left.size != right.size || right.c < 0x20 || right.c == kSoftHyphen || right.c == kPictureChar)
      return;
    FontBook& fonts = context_.fonts();
    const double units = fonts.kerning(left.face, leftGlyph, fonts.glyph(right.face, shown(right.c)));
    if (units != 0)
      left.advance += static_cast<float>(units * left.size / fonts.metrics(left.face).unitsPerEm);
  }

  // A picture's run has no text: one glyph stands for it, as wide as the picture (a
  // floating one takes no room).
  void addPicture(const InlinePicture& picture, const CharFormat& format) {
    offset_ = 1;
    pictures_.emplace_back(end(), &picture);
    const float advance = picture.floating ? 0.0f : static_cast<float>(picture.width);
    glyphs_.push_back(Glyph{kPictureChar, face_, size_, advance, &format});
  }

  const Piece& piece_;
  LayoutContext& context_;
  std::vector<std::pair<std::size_t, const InlinePicture*>> pictures_;  // by glyph number
  std::size_t run_ = 0;
  std::size_t offset_ = 0;  // in the run's text
  int face_ = -1;           // of the run being shaped; -1 before it is resolved
  float size_ = 0;
  std::vector<Glyph> glyphs_;  // glyphs base_ onwards
  std::size_t base_ = 0;
  std::size_t kept_ = 0;
  std::size_t ligated_ = 0;  // glyphs before it are settled as ligatures or not
  int ligatureFace_ = -1;    // the face whose ligatures ligatureTable_ holds
  const Ligatures* ligatureTable_ = nullptr;
};

struct PendingTab {
  TabKind kind = TabKind::Left;
  float stop = 0;
  std::size_t firstPlaced = 0;     // first glyph placed after the tab
  float start = 0;                 // where the segment would start without alignment
  std::optional<float> separator;  // x of the first decimal separator placed, if any
};

class LineBreaker {
 public:
  LineBreaker(GlyphStream& glyphs, const ParaFormat& format, int width, LayoutContext& context)
      : glyphs_(glyphs), format_(format), context_(context) {
    right_ = fullRight_ = static_cast<float>(width - format.rightIndent);
    stops_ = format.tabs;
    if (format.firstIndent < 0) stops_.push_back(TabStop{format.leftIndent, TabKind::Left, TabLeader::None});
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
  }

  struct Line {
    std::vector<Placed> placed;
    bool forcedEnd = false;
    float start = 0;
    float right = 0;  // where the line ends
  };

  bool done() { return !glyphs_.has(next_); }
  // The first glyph of the next line; the glyphs before it are laid out.
  std::size_t position() const { return next_; }

  // How far a right or centred label reaches back from the first line's start.
  void setLabelOverhang(float overhang) { labelOverhang_ = overhang; }

  // Lines beside an object start no further left than `minLeft` and end no further right
  // than `maxRight`.
  // `breakWords` false: a word wider than the room is left for the next line (the room
  // beside an object, where the text goes on past it).
  Line nextLine(bool first, float minLeft = -1.0e9f, float maxRight = 1.0e9f, bool breakWords = true) {
    Line line;
    line.start = static_cast<float>(format_.leftIndent + (first ? format_.firstIndent : 0));
    if (first) line.start -= std::exchange(labelOverhang_, 0.0f);
    line.start = std::max(line.start, minLeft);
    right_ = std::min(fullRight_, maxRight);
    line.right = right_;
    x_ = line.start;
    pending_.reset();
    placed_ = &line.placed;
    while (glyphs_.has(next_)) {
      const Glyph g = glyphs_[next_];  // a copy: shaping further may move the stream's storage
      if (g.c == kLineBreakChar) {
        ++next_;
        line.forcedEnd = true;
        break;
      }
      if (isSpace(g.c) || g.c < 0x20) {
        if (g.c == kTabChar) {
          tab();
        } else {
          place(next_, g.advance);
        }
        ++next_;
        continue;
      }
      if (g.c == kPictureChar) {
        if (!placePicture(hasInk(line), g.advance)) break;
        continue;
      }
      // Measure the word only as far as the line can hold it: a long word is then not
      // scanned again for every line it is broken over.
      bool fits = true;
      std::size_t end = next_;
      float width = 0;
      while (glyphs_.has(end) && isWordGlyph(end)) {
        width += glyphs_[end].advance;
        ++end;
        // Breaking at a soft hyphen needs room for the hyphen.
        const float hyphen = glyphs_[end - 1].c == kSoftHyphen ? hyphenWidth(glyphs_[end - 1]) : 0.0f;
        if (alignedEnd(x_ + width + hyphen) > right_ + kEpsilon) {
          fits = false;
          break;
        }
        if (breaksAfter(end - 1, end - next_)) break;
      }
      if (fits) {
        for (; next_ < end; ++next_) place(next_, glyphs_[next_].advance);
        continue;
      }
      if (hasInk(line)) {
        showHyphen(line);
        break;
      }
      if (!breakWords) break;
      // A word wider than the line: as many characters as fit, at least one.
      bool placedOne = false;
      while (next_ < end && (!placedOne || alignedEnd(x_ + glyphs_[next_].advance) <= right_ + kEpsilon)) {
        place(next_, glyphs_[next_].advance);
        ++next_;
        placedOne = true;
      }
      break;
    }
    finishSegment();
    return line;
  }

 private:
  float hyphenWidth(const Glyph& g) {
    return static_cast<float>(context_.fonts().advance(g.face, U'-') * g.size /
                              context_.fonts().metrics(g.face).unitsPerEm);
  }

  // A line that breaks at a soft hyphen shows it, as wide as a hyphen.
  void showHyphen(Line& line) {
    if (line.placed.empty()) return;
    Placed& last = line.placed.back();
    const Glyph& g = glyphs_[last.glyph];
    if (g.c != kSoftHyphen) return;
    last.width = hyphenWidth(g);
    x_ = last.x + last.width;
  }

  bool hasInk(const Line& line) const { return !line.placed.empty(); }

  // A picture goes onto the line if it fits, or if the line holds nothing else.
  bool placePicture(bool lineHasInk, float width) {
    if (lineHasInk && alignedEnd(x_ + width) > right_ + kEpsilon) return false;
    place(next_, width);
    ++next_;
    return true;
  }

  // A picture is a word of its own. Glyph i must have been reached.
  bool isWordGlyph(std::size_t i) const {
    const char32_t c = glyphs_[i].c;
    return !isSpace(c) && c >= 0x20 && c != kPictureChar;
  }

  // A hyphen inside a word is a break opportunity, and so is a soft hyphen.
  bool breaksAfter(std::size_t i, std::size_t lengthSoFar) {
    const char32_t c = glyphs_[i].c;
    const bool breaks = c == kSoftHyphen || (c == U'-' && lengthSoFar > 1);
    return breaks && glyphs_.has(i + 1) && isWordGlyph(i + 1);
  }

  void place(std::size_t glyph, float width, TabLeader leader = TabLeader::None) {
    if (pending_ && pending_->kind == TabKind::Decimal && !pending_->separator &&
        glyphs_[glyph].c == context_.decimalSeparator(glyphs_[glyph].format->language))
      pending_->separator = x_;
    placed_->push_back(Placed{glyph, x_, width, leader});
    x_ += width;
  }

  // Where the text would end once the pending aligned tab segment is moved into place.
  float alignedEnd(float end) const {
    if (!pending_) return end;
    return end + shiftFor(end);
  }

  float shiftFor(float end) const {
    const PendingTab& tab = *pending_;
    float anchor = end;
    if (tab.kind == TabKind::Center) {
      anchor = tab.start + (end - tab.start) / 2;
    } else if (tab.kind == TabKind::Decimal && tab.separator) {
      anchor = *tab.separator;
    }
    return std::max(0.0f, tab.stop - anchor);
  }

  void finishSegment() {
    if (!pending_) return;
    float end = pending_->start;
    for (std::size_t i = pending_->firstPlaced; i < placed_->size(); ++i) {
      const Placed& p = (*placed_)[i];
      if (!isSpace(glyphs_[p.glyph].c)) end = p.x + p.width;
    }
    const float shift = std::min(shiftFor(end), std::max(0.0f, right_ - end));
    if (pending_->firstPlaced > 0) (*placed_)[pending_->firstPlaced - 1].width += shift;
    for (std::size_t i = pending_->firstPlaced; i < placed_->size(); ++i) (*placed_)[i].x += shift;
    x_ += shift;
    pending_.reset();
  }

  TabStop nextStop(float x) const {
    for (const TabStop& stop : stops_)
      if (static_cast<float>(stop.position) > x + kEpsilon) return stop;
    const float interval = static_cast<float>(context_.defaultTab());
    const float next = (std::floor((x + kEpsilon) / interval) + 1) * interval;
    return TabStop{static_cast<int>(std::min(next, 1.0e7f)), TabKind::Left, TabLeader::None};
  }

  void tab() {
    finishSegment();
    const TabStop stop = nextStop(x_);
    const float target = std::max(x_, std::min(static_cast<float>(stop.position), std::max(x_, right_)));
    if (stop.kind == TabKind::Left) {
      place(next_, target - x_, stop.leader);
      return;
    }
    place(next_, 0, stop.leader);
    pending_ = PendingTab{stop.kind, target, placed_->size(), x_, std::nullopt};
  }

 private:
  GlyphStream& glyphs_;
  const ParaFormat& format_;
  LayoutContext& context_;
  std::vector<TabStop> stops_;
  float right_ = 0;
  float fullRight_ = 0;
  float labelOverhang_ = 0;
  float x_ = 0;
  std::size_t next_ = 0;
  std::optional<PendingTab> pending_;
  std::vector<Placed>* placed_ = nullptr;
};

float inkEnd(const std::vector<Placed>& placed, const GlyphStream& glyphs, float start) {
  float end = start;
  for (const Placed& p : placed) {
    const char32_t c = glyphs[p.glyph].c;
    if (!isSpace(c) && c >= 0x20) end = p.x + p.width;
    if (c == kTabChar) end = std::max(end, p.x + p.width);
  }
  return end;
}

void align(std::vector<Placed>& placed, const GlyphStream& glyphs, const ParaFormat& format, float right,
           float start, bool justify) {
  const float end = inkEnd(placed, glyphs, start);
  const float slack = right - end;
  if (slack <= 0) return;
  if (format.alignment == Alignment::Center || format.alignment == Alignment::Right) {
    const float shift = format.alignment == Alignment::Center ? slack / 2 : slack;
    for (Placed& p : placed) p.x += shift;
    return;
  }
  if (format.alignment != Alignment::Justify || !justify) return;
  std::size_t from = 0;
  for (std::size_t i = 0; i < placed.size(); ++i)
    if (glyphs[placed[i].glyph].c == kTabChar) from = i + 1;
  std::size_t last = placed.size();
  while (last > from && isSpace(glyphs[placed[last - 1].glyph].c)) --last;
  std::size_t firstInk = from;
  while (firstInk < last && isSpace(glyphs[placed[firstInk].glyph].c)) ++firstInk;
  int spaces = 0;
  for (std::size_t i = firstInk; i < last; ++i)
    if (isSpace(glyphs[placed[i].glyph].c)) ++spaces;
  if (spaces == 0) return;
  const float extra = slack / static_cast<float>(spaces);
  float shift = 0;
  for (std::size_t i = firstInk; i < last; ++i) {
    placed[i].x += shift;
    if (isSpace(glyphs[placed[i].glyph].c)) {
      placed[i].width += extra;
      shift += extra;
    }
  }
  for (std::size_t i = last; i < placed.size(); ++i) placed[i].x += shift;
}

// Glyphs of one line in reading order, a new run wherever face, size, rise or colour
// changes: a PDF then holds the line's text in the order it is read, whole words intact.
class RunCollector {
 public:
  RunCollector(Fragment& out, float baseline) : out_(out), baseline_(baseline) {}

  // Trims the runs to exactly their glyphs: lines are many, and growth leaves about a
  // quarter of their storage unused.
  void finish() {
    for (std::size_t index : runs_) {
      out_.glyphRuns[index].glyphs.shrink_to_fit();
      out_.glyphRuns[index].xs.shrink_to_fit();
    }
  }

  void add(int face, float size, uint32_t glyph, float x, float rise = 0, Rgb color = kBlack) {
    GlyphRunItem* run = nullptr;
    const float y = baseline_ - rise;
    if (!runs_.empty()) {
      GlyphRunItem& last = out_.glyphRuns[runs_.back()];
      if (last.face == face && last.size == size && last.y == y && last.color == color) run = &last;
    }
    if (run == nullptr) {
      runs_.push_back(out_.glyphRuns.size());
      out_.glyphRuns.push_back(GlyphRunItem{face, size, y, {}, {}, color});
      run = &out_.glyphRuns.back();
    }
    run->glyphs.push_back(static_cast<uint16_t>(glyph));  // a font has at most 65535 glyphs
    run->xs.push_back(x);
  }

 private:
  Fragment& out_;
  float baseline_;
  std::vector<std::size_t> runs_;
};

// Draws a leader across a tab gap as a row of dots, hyphens or underscores spread
// evenly over the whole gap, so that the leader meets the text on both sides.
void drawLeader(const Placed& tab, const Glyph& g, LayoutContext& context, RunCollector& runs) {
  const TabLeader leader = tab.leader;
  if (leader == TabLeader::None || tab.width <= 0) return;
  const char32_t c = leader == TabLeader::Dots ? U'.' : leader == TabLeader::Hyphens ? U'-' : U'_';
  const FaceMetrics& m = context.fonts().metrics(g.face);
  const float advance = static_cast<float>(context.fonts().advance(g.face, c) * g.size / m.unitsPerEm);
  if (advance <= 0) return;
  // One underscore more than fits: neighbouring underscores then join into one line.
  const float extra = leader == TabLeader::Underline ? 1.0f : 0.0f;
  const auto count = static_cast<std::size_t>(std::min(10000.0f, std::floor(tab.width / advance) + extra));
  if (count == 0) return;
  const float pitch =
      std::max(0.0f, tab.width - advance) / static_cast<float>(std::max<std::size_t>(1, count - 1));
  const uint32_t glyph = context.fonts().glyph(g.face, c);
  for (std::size_t i = 0; i < count; ++i)
    runs.add(g.face, g.size, glyph, tab.x + pitch * static_cast<float>(i));
}

// An inline picture stands on the baseline; a floating one is drawn with its paragraph's
// anchored objects.
void addPicture(const InlinePicture& picture, float x, float baseline, Fragment& out) {
  if (!picture.data || picture.width <= 0 || picture.height <= 0 || picture.floating) return;
  const auto height = static_cast<float>(picture.height);
  const float y = baseline - height;
  out.images.push_back(ImageItem{x, y, static_cast<float>(picture.width), height, picture.data,
                                 picture.cropLeft, picture.cropTop, picture.cropRight, picture.cropBottom});
}

// One link area over each stretch of a line that leads to one target.
void addLinks(const std::vector<Placed>& placed, const GlyphStream& glyphs, int height,
              LayoutContext& context, Fragment& out) {
  const std::vector<std::string>& targets = context.doc().links;
  int open = 0;
  float left = 0, right = 0;
  const auto close = [&] {
    if (open > 0 && right > left && static_cast<std::size_t>(open) <= targets.size())
      out.links.push_back(LinkItem{left, 0, right - left, static_cast<float>(height), targets[open - 1]});
    open = 0;
  };
  for (const Placed& p : placed) {
    const Glyph& g = glyphs[p.glyph];
    const int link = g.format->link;
    if (link != open) {
      close();
      if (link == 0) continue;
      open = link;
      left = p.x;
      right = p.x;
    }
    if (!isSpace(g.c) && g.c >= 0x20) right = p.x + p.width;
  }
  close();
}

// A reader of the PDF judges a gap by the text after it: a space of small text before larger
// text is narrower than that text's own word gap, and the two words would read as one.
bool gapTooSmallToRead(const std::vector<Placed>& placed, std::size_t space, const GlyphStream& glyphs) {
  if (space + 1 >= placed.size()) return false;
  const Glyph& after = glyphs[placed[space + 1].glyph];
  return after.c > 0x20 && !isSpace(after.c) && after.size > glyphs[placed[space].glyph].size;
}

Box buildBox(const std::vector<Placed>& placed, const GlyphStream& glyphs, const CharFormat& mark,
             const ParaFormat& format, LayoutContext& context) {
  LineMetrics line{0, 0};
  bool any = false;
  bool effects = false;  // raised text, colours, rules or backgrounds
  for (const Placed& p : placed) {
    const Glyph& g = glyphs[p.glyph];
    LineMetrics m = context.lineMetrics(g.face, g.size);
    if (isRaised(*g.format)) {
      const auto rise = static_cast<int>(std::lround(baselineRise(*g.format)));
      m.ascent += rise;
      m.descent -= rise;
    }
    line.ascent = std::max(line.ascent, m.ascent);
    line.descent = std::max(line.descent, m.descent);
    if (g.c == kPictureChar && !glyphs.picture(p.glyph).floating)
      line.ascent = std::max(line.ascent, glyphs.picture(p.glyph).height);  // on the baseline
    any = true;
    effects = effects || isRaised(*g.format) || isDecorated(*g.format) || textColor(*g.format) != kBlack;
  }
  if (!any) line = context.lineMetrics(context.face(mark), sizeInTwips(mark));
  if (format.lineSpacing != 0) line = spacedLine(line, format);
  Box box;
  box.height = line.ascent + line.descent;
  const auto baseline = static_cast<float>(line.ascent);
  RunCollector runs(box.content, baseline);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const Placed& p = placed[i];
    const Glyph& g = glyphs[p.glyph];
    if (g.c == kTabChar) {
      drawLeader(p, g, context, runs);
      continue;
    }
    if (g.c == U' ' && gapTooSmallToRead(placed, i, glyphs)) {
      runs.add(g.face, g.size, context.fonts().glyph(g.face, U' '), p.x);
      continue;
    }
    if (g.c <= 0x20) continue;  // spaces show as gaps, which is all text extraction needs
    if (g.c == kSoftHyphen && p.width <= 0) continue;
    if (g.c == kPictureChar) {
      addPicture(glyphs.picture(p.glyph), p.x, baseline, box.content);
      continue;
    }
    if (g.joined) continue;
    uint32_t glyph = g.ligature;
    if (glyph != 0) {
      std::u32string letters;
      for (std::size_t k = 0; k < g.parts; ++k) letters += glyphs[p.glyph + k].c;
      context.fonts().noteLigature(g.face, glyph, std::move(letters));
    } else {
      glyph = context.fonts().glyph(g.face, shown(g.c));
    }
    if (effects) {
      runs.add(g.face, g.size, glyph, p.x, baselineRise(*g.format), textColor(*g.format));
    } else {
      runs.add(g.face, g.size, glyph, p.x);
    }
  }
  runs.finish();
  if (effects) {
    std::vector<DecoratedGlyph> decorated;
    decorated.reserve(placed.size());
    for (const Placed& p : placed) {
      const Glyph& g = glyphs[p.glyph];
      decorated.push_back(DecoratedGlyph{p.x, p.width, g.face, g.size, g.c, g.format});
    }
    drawDecorations(decorated, baseline, static_cast<float>(box.height), context, box.content);
  }
  if (!context.doc().links.empty()) addLinks(placed, glyphs, box.height, context, box.content);
  return box;
}

// The footnotes whose marks a line holds.
std::shared_ptr<const NoteLines> notesOf(const std::vector<Placed>& placed, const GlyphStream& glyphs,
                                         int width, LayoutContext& context) {
  std::vector<int> notes;
  for (const Placed& p : placed) {
    const CharFormat& format = *glyphs[p.glyph].format;
    if (format.field == FieldKind::NoteMark && (notes.empty() || notes.back() != format.note))
      notes.push_back(format.note);
  }
  return notes.empty() ? nullptr : layoutFootnotes(notes, width, context);
}

// The text a page-number field shows on the page being laid out; `placeholder` names its
// number format.
std::string fieldText(FieldKind kind, std::string_view placeholder, LayoutContext& context) {
  const LayoutContext::PageNumbers& numbers = context.pageNumbers();
  if (kind == FieldKind::NumPages || kind == FieldKind::SectionPages) context.noteCountsShown();
  NumberFormat format = kind == FieldKind::Page ? numbers.format : NumberFormat::Decimal;
  switch (placeholder.empty() ? '#' : placeholder[0]) {
    case 'I':
      format = NumberFormat::UpperRoman;
      break;
    case 'i':
      format = NumberFormat::LowerRoman;
      break;
    case 'A':
      format = NumberFormat::UpperLetter;
      break;
    case 'a':
      format = NumberFormat::LowerLetter;
      break;
    case '1':
      format = NumberFormat::Decimal;
      break;
    default:
      break;
  }
  switch (kind) {
    case FieldKind::Page:
      return formatNumber(numbers.page, format);
    case FieldKind::NumPages:
      return formatNumber(numbers.pages, format);
    case FieldKind::SectionPages:
      return formatNumber(numbers.sectionPages, format);
    case FieldKind::None:
    case FieldKind::NoteMark:
      break;
  }
  return {};
}

// Splits a paragraph at page and column breaks; `columnBreaks` tells which breaks end
// the pieces but the last. Field texts, and texts hyphenated automatically, are kept in
// `fields`.
std::vector<Piece> splitAtPageBreaks(const Paragraph& paragraph, LayoutContext& context,
                                     std::deque<std::string>& fields, std::vector<bool>& columnBreaks) {
  std::vector<Piece> pieces(1);
  pieces.back().lastFormat = paragraph.markFormat;
  static constexpr char kBreaks[] = {static_cast<char>(kPageBreakChar), static_cast<char>(kColumnBreakChar),
                                     0};
  const bool hyphenate = context.doc().hyphenate && paragraph.format.hyphenate;
  for (const Run& run : paragraph.runs) {
    std::string_view text = run.text;
    if (run.format.field == FieldKind::NoteMark) {
      text = fields.emplace_back(noteNumber(run.format.note, context.doc()));
    } else if (run.format.field != FieldKind::None) {
      text = fields.emplace_back(fieldText(run.format.field, run.text, context));
    } else if (hyphenate && !run.text.empty()) {
      const int language = run.format.language != 0 ? run.format.language : context.doc().language;
      text = fields.emplace_back(context.hyphenation().hyphenated(run.text, language));
    }
    std::size_t at = 0;
    // A form feed or a vertical tab is one byte in UTF-8, never part of a longer sequence.
    while ((at = text.find_first_of(kBreaks)) != std::string_view::npos) {
      columnBreaks.push_back(text[at] == static_cast<char>(kColumnBreakChar));
      pieces.back().runs.push_back(&run);
      pieces.back().texts.push_back(text.substr(0, at));
      pieces.back().lastFormat = run.format;
      pieces.emplace_back();
      pieces.back().lastFormat = paragraph.markFormat;
      text = text.substr(at + 1);
    }
    pieces.back().runs.push_back(&run);
    pieces.back().texts.push_back(text);
  }
  if (!paragraph.label.empty()) {
    // The label goes on the first line that shows text: a leading page break moves it on.
    Piece& first = pieces.size() > 1 && pieces[0].empty() ? pieces[1] : pieces[0];
    for (auto it = paragraph.label.rbegin(); it != paragraph.label.rend(); ++it) {
      first.runs.insert(first.runs.begin(), &*it);
      first.texts.insert(first.texts.begin(), it->text);
    }
  }
  return pieces;
}

// Lines of one paragraph on their way into the flow, each handed on once final: space
// before goes on top of the first line and space after below the last; \keep chains
// every line to the next, widow and orphan control chain the first two and the last two
// lines, \keepn chains the last line to the next paragraph. Whether a line is one of
// the last two is known only at the paragraph's end, so two lines wait for it.
class ParagraphLines {
 public:
  ParagraphLines(const ParaFormat& format, ParagraphSpacing spacing, Flow& out)
      : format_(format),
        before_(spacing.before ? std::max(0, format.spaceBefore - spacing.beforeCut) : 0),
        after_(spacing.after ? format.spaceAfter : 0),
        out_(out) {}

  std::size_t count() const { return count_; }

  void add(FlowItem line) {
    if (count_ == 0) addSpaceBefore(line);
    waiting_.push_back(std::move(line));
    ++count_;
    if (waiting_.size() > 2) handOn(false);  // the line after the next one exists: not a widow
  }

  void finish() {
    if (waiting_.empty()) return;
    waiting_.back().box.height += after_;
    if (waiting_.size() == 2) handOn(true);
    if (format_.keepNext) waiting_.front().keepWithNext = true;
    handOn(false);
  }

 private:
  void addSpaceBefore(FlowItem& first) const {
    const auto before = static_cast<float>(before_);
    first.box.height += before_;
    moveDown(first.box.content, before);  // never clipped yet
  }

  // Hands the oldest waiting line on; `widow` when it is the paragraph's last but one.
  void handOn(bool widow) {
    FlowItem& line = waiting_.front();
    const bool orphan = count_ - waiting_.size() == 0;  // the paragraph's first line
    if (waiting_.size() > 1) {
      const bool nextBreaks = waiting_[1].breakBefore;
      if (format_.keep || (format_.widowControl && (orphan || widow) && !nextBreaks))
        line.keepWithNext = true;
    }
    out_.add(std::move(line));
    waiting_.pop_front();
  }

  const ParaFormat& format_;
  int before_;
  int after_;
  Flow& out_;
  std::deque<FlowItem> waiting_;  // at most three, for a moment
  std::size_t count_ = 0;         // lines added
};

// The part of the first line's start a label aligned right or centred takes before it:
// the label without the tab or space that follows it.
float labelOverhang(const Paragraph& paragraph, LayoutContext& context) {
  if (paragraph.labelAlignment == Alignment::Left) return 0;
  float width = 0;
  for (const Run& run : paragraph.label) {
    const int face = context.face(run.format);
    for (std::size_t at = 0; at < run.text.size();) {
      const char32_t c = nextUtf8(run.text, at);
      if (c > 0x20) width += shapeOne(c, run.format, face, sizeInTwips(run.format), context).advance;
    }
  }
  return paragraph.labelAlignment == Alignment::Right ? width : width / 2;
}

}  // namespace

void layoutParagraph(const Paragraph& paragraph, int width, LayoutContext& context, Flow& out,
                     ParagraphSpacing spacing) {
  // A paragraph hidden up to and with its mark takes no room at all.
  if (paragraph.markFormat.hidden && std::all_of(paragraph.runs.begin(), paragraph.runs.end(),
                                                 [](const Run& run) { return run.format.hidden; }))
    return;
  const ParaFormat& format = paragraph.format;
  std::deque<std::string> fields;
  std::vector<bool> columnBreaks;
  const std::vector<Piece> pieces = splitAtPageBreaks(paragraph, context, fields, columnBreaks);
  ParagraphLines lines(format, spacing, out);
  const double top = out.height;  // every line before this paragraph is in the flow
  std::optional<AnchoredObjects> anchored;
  if (anchorsObjects(paragraph))
    anchored.emplace(paragraph, top, width, static_cast<float>(format.leftIndent + format.firstIndent),
                     out.floats, context);
  const bool wraps = !out.floats.empty();
  const int estimate =
      wraps ? context.lineMetrics(context.face(paragraph.markFormat), sizeInTwips(paragraph.markFormat))
                      .ascent +
                  context.lineMetrics(context.face(paragraph.markFormat), sizeInTwips(paragraph.markFormat))
                      .descent
            : 0;
  bool breakPending = format.pageBreakBefore;
  bool columnPending = false;
  float above = 0;  // lines laid out so far
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Piece& piece = pieces[k];
    const bool lastPiece = k + 1 == pieces.size();
    if (k == 0 && !lastPiece && piece.empty()) {
      columnPending = columnBreaks[0] && !breakPending;
      breakPending = true;
      continue;
    }
    GlyphStream glyphs(piece, context);
    LineBreaker breaker(glyphs, format, width, context);
    if (!paragraph.label.empty() && lines.count() == 0 && !piece.empty())
      breaker.setLabelOverhang(labelOverhang(paragraph, context));
    const CharFormat mark = lastPiece ? paragraph.markFormat : piece.lastFormat;
    bool first = k == 0 || lines.count() == 0;
    do {
      // Lines beside objects are shortened, or go below them.
      const double lineTop = top + format.spaceBefore + above;
      FloatArea::Room room{-1.0e9f, 1.0e9f, 0};
      if (wraps)
        room = out.floats.room(static_cast<float>(lineTop), static_cast<float>(estimate), 0,
                               static_cast<float>(width));
      LineBreaker::Line line = breaker.nextLine(first, room.left, room.right, !room.split);
      if (room.split && !breaker.done() && !line.forcedEnd) {
        // Text on both sides of an object: the line goes on past it.
        align(line.placed, glyphs, format, line.right, line.start, !line.placed.empty());
        LineBreaker::Line after = breaker.nextLine(false, room.left2, room.right2);
        align(after.placed, glyphs, format, after.right, after.start, !breaker.done() && !after.forcedEnd);
        line.placed.insert(line.placed.end(), after.placed.begin(), after.placed.end());
        line.forcedEnd = after.forcedEnd;
      } else {
        align(line.placed, glyphs, format, line.right, line.start, !breaker.done() && !line.forcedEnd);
      }
      FlowItem item;
      item.box = buildBox(line.placed, glyphs, mark, format, context);
      if (room.down > 0) {
        moveDown(item.box.content, room.down);
        item.box.height += static_cast<int>(std::lround(room.down));
      }
      if (anchored && lines.count() == 0) anchored->draw(item.box.content, top + format.spaceBefore, context);
      if (out.takesNotes && !context.doc().footnotes.empty())
        item.notes = notesOf(line.placed, glyphs, width, context);
      above += static_cast<float>(item.box.height);
      glyphs.dropBefore(breaker.position());
      item.breakBefore = breakPending;
      item.columnBreak = breakPending && columnPending;
      breakPending = false;
      lines.add(std::move(item));
      first = false;
    } while (!breaker.done());
    breakPending = !lastPiece;
    columnPending = !lastPiece && columnBreaks[k];
  }
  lines.finish();
}

}  // namespace quillo::engine
