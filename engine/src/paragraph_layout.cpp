/*
 * Turns one paragraph into flow items, one per line, for the paginator. layoutParagraph splits the
 * runs at page-break characters into pieces, shape resolves each piece's characters to faces and
 * advances, and a LineBreaker hands out greedy lines from that glyph vector, deferring the shift
 * of centre, right and decimal tab segments until each segment ends. Each line is then aligned or
 * justified, and buildBox turns it into a box with one glyph run per face and size, tab leaders
 * and underline rules. Space before and after and the keep-together flags are added last, over all
 * the items of the paragraph.
 */
#include "paragraph_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace quillo::engine {
namespace {

// Half a twip of tolerance in fit and tab-stop tests: a word that ends within it past the right
// margin still counts as fitting.
constexpr float kEpsilon = 0.5f;

// One character of a piece. Control characters keep the run's face and an advance of 0.
struct Glyph {
  char32_t c = 0;
  int face = 0;
  float size = 0;
  float advance = 0;
  const CharFormat* format = nullptr;
};

// A glyph's place on a line; `glyph` indexes the piece's glyph vector.
struct Placed {
  std::size_t glyph = 0;
  float x = 0;
  float width = 0;  // a tab's width is the gap it spans
};

// The no-break space counts as a space here too, so it also ends a word and is stretched by
// justification.
bool isSpace(char32_t c) { return c == U' ' || c == U'\u00A0'; }

// The characters of one piece of a paragraph (between page breaks), with faces and
// advances resolved.
std::vector<Glyph> shape(const std::vector<const Run*>& runs, const std::vector<std::u32string_view>& texts,
                         LayoutContext& context) {
  std::vector<Glyph> glyphs;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const CharFormat& format = runs[r]->format;
    const int face = context.face(format);
    const float size = sizeInTwips(format);
    for (char32_t c : texts[r]) {
      if (c >= 0x20) c = context.drawable(face, format, c);
      Glyph g{c, face, size, 0, &format};
      if (c >= 0x20) {
        g.face = context.faceFor(face, format, c);
        // Advances scale from font units: 1000 units in a 2000-unit em at 240 twips gives 120
        // twips.
        const double em = context.fonts().metrics(g.face).unitsPerEm;
        g.advance = static_cast<float>(context.fonts().advance(g.face, c) * size / em);
      }
      glyphs.push_back(g);
    }
  }
  return glyphs;
}

// A centre, right or decimal tab whose segment is placed as if left-aligned and moved once the
// segment ends.
struct PendingTab {
  TabKind kind = TabKind::Left;
  float stop = 0;
  std::size_t firstPlaced = 0;  // first glyph placed after the tab
  float start = 0;              // where the segment would start without alignment
  std::optional<float> separator;  // x of the first decimal separator placed, if any
};

class LineBreaker {
 public:
  LineBreaker(const std::vector<Glyph>& glyphs, const ParaFormat& format, int width, LayoutContext& context)
      : glyphs_(glyphs), format_(format), context_(context) {
    right_ = static_cast<float>(width - format.rightIndent);
    stops_ = format.tabs;
    // A hanging first indent gets an implicit stop at the left indent, so the first tab on the
    // first line reaches the body's indent.
    if (format.firstIndent < 0) stops_.push_back(TabStop{format.leftIndent, TabKind::Left, TabLeader::None});
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
  }

  struct Line {
    std::vector<Placed> placed;
    bool forcedEnd = false;
    float start = 0;
  };

  bool done() const { return next_ >= glyphs_.size(); }
  const std::vector<TabLeader>& leaders() const { return leaders_; }

  // Fills one line from `next_` and returns it; the breaker keeps `next_` and the leaders between
  // calls, so lines must be asked for in order until done().
  Line nextLine(bool first) {
    Line line;
    line.start = static_cast<float>(format_.leftIndent + (first ? format_.firstIndent : 0));
    x_ = line.start;
    pending_.reset();
    placed_ = &line.placed;
    while (next_ < glyphs_.size()) {
      const Glyph& g = glyphs_[next_];
      if (g.c == kLineBreakChar) {
        ++next_;
        line.forcedEnd = true;
        break;
      }
      // Spaces and control characters are placed without a fit test, so trailing spaces may run
      // past the right margin.
      if (isSpace(g.c) || g.c < 0x20) {
        if (g.c == kTabChar) {
          tab();
        } else {
          place(next_, g.advance);
        }
        ++next_;
        continue;
      }
      // Measure the word only as far as the line can hold it: a long word is then not
      // scanned again for every line it is broken over.
      bool fits = true;
      std::size_t end = next_;
      float width = 0;
      // The pending tab's shift is counted in, since a right or centre segment grows leftwards
      // only while its shift lasts.
      while (end < glyphs_.size() && isWordGlyph(end)) {
        width += glyphs_[end].advance;
        ++end;
        if (alignedEnd(x_ + width) > right_ + kEpsilon) {
          fits = false;
          break;
        }
        if (breaksAfter(end - 1, end - next_)) break;
      }
      if (fits) {
        for (; next_ < end; ++next_) place(next_, glyphs_[next_].advance);
        continue;
      }
      // Any glyph already on the line, a space included, sends the whole word to the next line.
      if (hasInk(line)) break;
      // A word wider than the line: as many characters as fit, at least one.
      bool placedOne = false;
      // placedOne guarantees progress: every line takes at least one character, even one wider
      // than the line.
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
  bool hasInk(const Line& line) const { return !line.placed.empty(); }

  bool isWordGlyph(std::size_t i) const {
    const char32_t c = glyphs_[i].c;
    return !isSpace(c) && c >= 0x20;
  }

  // A hyphen inside a word is a break opportunity.
  bool breaksAfter(std::size_t i, std::size_t lengthSoFar) const {
    // "well-known" breaks after "well-"; a leading hyphen or one before a space or the end is not
    // a break.
    return glyphs_[i].c == U'-' && lengthSoFar > 1 && i + 1 < glyphs_.size() && isWordGlyph(i + 1);
  }

  void place(std::size_t glyph, float width) {
    // Only the first separator after a decimal tab is kept; it becomes the anchor that lines up
    // with the stop.
    if (pending_ && pending_->kind == TabKind::Decimal && !pending_->separator &&
        glyphs_[glyph].c == context_.decimalSeparator())
      pending_->separator = x_;
    placed_->push_back(Placed{glyph, x_, width});
    x_ += width;
  }

  // Where the text would end once the pending aligned tab segment is moved into place.
  float alignedEnd(float end) const {
    if (!pending_) return end;
    return end + shiftFor(end);
  }

  // A right tab at 3000 with its segment ending at 1500 shifts it by 1500; a centre tab shifts by
  // the stop minus the segment's midpoint; a decimal tab without a separator yet acts as a right
  // tab.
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

  // Trailing spaces do not count towards the segment's end.
  void finishSegment() {
    if (!pending_) return;
    float end = pending_->start;
    for (std::size_t i = pending_->firstPlaced; i < placed_->size(); ++i) {
      const Placed& p = (*placed_)[i];
      if (!isSpace(glyphs_[p.glyph].c)) end = p.x + p.width;
    }
    // The shift never carries the text past the right margin.
    const float shift = std::min(shiftFor(end), std::max(0.0f, right_ - end));
    // The tab glyph before the segment widens by the shift, so its leader spans the whole gap.
    if (pending_->firstPlaced > 0) (*placed_)[pending_->firstPlaced - 1].width += shift;
    for (std::size_t i = pending_->firstPlaced; i < placed_->size(); ++i) (*placed_)[i].x += shift;
    x_ += shift;
    pending_.reset();
  }

  // Past the explicit stops, default stops fall on multiples of the default interval: with 720 and
  // x at 1000, the next stop is 1440.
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
    // The target lies between the current x and the right margin, and never falls before the
    // current x.
    const float target = std::max(x_, std::min(static_cast<float>(stop.position), std::max(x_, right_)));
    if (stop.kind == TabKind::Left) {
      place(next_, target - x_);
      leaders_.push_back(stop.leader);
      return;
    }
    // The tab takes no width for now; finishSegment gives it the gap.
    place(next_, 0);
    leaders_.push_back(stop.leader);
    // firstPlaced points at the first glyph after the tab, which is the next one to be placed.
    pending_ = PendingTab{stop.kind, target, placed_->size(), x_, std::nullopt};
  }

 private:
  const std::vector<Glyph>& glyphs_;
  const ParaFormat& format_;
  LayoutContext& context_;
  std::vector<TabStop> stops_;
  float right_ = 0;
  float x_ = 0;
  std::size_t next_ = 0;
  std::optional<PendingTab> pending_;
  std::vector<Placed>* placed_ = nullptr;
  std::vector<TabLeader> leaders_;  // leader of each tab placed, in order
};

// A tab counts by its far edge, so a line ending in a tab keeps the tab's gap.
float inkEnd(const std::vector<Placed>& placed, const std::vector<Glyph>& glyphs, float start) {
  float end = start;
  for (const Placed& p : placed) {
    const char32_t c = glyphs[p.glyph].c;
    if (!isSpace(c) && c >= 0x20) end = p.x + p.width;
    if (c == kTabChar) end = std::max(end, p.x + p.width);
  }
  return end;
}

// Moves a line's glyphs for centre or right alignment, or spreads the slack over its spaces when
// justifying; an overfull line is left as placed.
void align(std::vector<Placed>& placed, const std::vector<Glyph>& glyphs, const ParaFormat& format, int width,
           float start, bool justify) {
  const float right = static_cast<float>(width - format.rightIndent);
  const float end = inkEnd(placed, glyphs, start);
  const float slack = right - end;
  if (slack <= 0) return;
  if (format.alignment == Alignment::Center || format.alignment == Alignment::Right) {
    const float shift = format.alignment == Alignment::Center ? slack / 2 : slack;
    for (Placed& p : placed) p.x += shift;
    return;
  }
  if (format.alignment != Alignment::Justify || !justify) return;
  // Only the text after the line's last tab is justified, so tabbed columns keep their places.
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
  // Slack 300 over 3 spaces widens each by 100, and the glyph after the k-th space moves by 100k.
  const float extra = slack / static_cast<float>(spaces);
  float shift = 0;
  for (std::size_t i = firstInk; i < last; ++i) {
    placed[i].x += shift;
    if (isSpace(glyphs[placed[i].glyph].c)) {
      placed[i].width += extra;
      shift += extra;
    }
  }
  // Trailing spaces move with the text before them.
  for (std::size_t i = last; i < placed.size(); ++i) placed[i].x += shift;
}

// Glyphs of one line, one run per face and size, so that painting issues few runs.
class RunCollector {
 public:
  RunCollector(Fragment& out, float baseline) : out_(out), baseline_(baseline) {}

  void add(int face, float size, uint32_t glyph, float x) {
    GlyphRunItem* run = nullptr;
    // runs_ holds indices into out_.glyphRuns because push_back may move the items; it only covers
    // runs made for this line.
    for (std::size_t index : runs_) {
      GlyphRunItem& candidate = out_.glyphRuns[index];
      if (candidate.face == face && candidate.size == size) run = &candidate;
    }
    if (run == nullptr) {
      runs_.push_back(out_.glyphRuns.size());
      out_.glyphRuns.push_back(GlyphRunItem{face, size, baseline_, {}, {}});
      run = &out_.glyphRuns.back();
    }
    run->glyphs.push_back(glyph);
    run->xs.push_back(x);
  }

 private:
  Fragment& out_;
  float baseline_;
  std::vector<std::size_t> runs_;
};

// Draws a leader across a tab gap as a row of dots, hyphens or underscores spread
// evenly over the whole gap, so that the leader meets the text on both sides.
void drawLeader(TabLeader leader, const Placed& tab, const Glyph& g, LayoutContext& context, RunCollector& runs) {
  if (leader == TabLeader::None || tab.width <= 0) return;
  const char32_t c = leader == TabLeader::Dots ? U'.' : leader == TabLeader::Hyphens ? U'-' : U'_';
  const FaceMetrics& m = context.fonts().metrics(g.face);
  const float advance = static_cast<float>(context.fonts().advance(g.face, c) * g.size / m.unitsPerEm);
  if (advance <= 0) return;
  // One underscore more than fits: neighbouring underscores then join into one line.
  const float extra = leader == TabLeader::Underline ? 1.0f : 0.0f;
  // For dots, a 1000-twip gap with a 100-twip advance gives 10 dots 100 apart, the last ending at
  // the gap's end; underscores give 11, 90 apart, overlapping.
  const auto count = static_cast<std::size_t>(std::min(10000.0f, std::floor(tab.width / advance) + extra));
  if (count == 0) return;
  const float pitch = std::max(0.0f, tab.width - advance) / static_cast<float>(std::max<std::size_t>(1, count - 1));
  const uint32_t glyph = context.fonts().glyph(g.face, c);
  for (std::size_t i = 0; i < count; ++i) runs.add(g.face, g.size, glyph, tab.x + pitch * static_cast<float>(i));
}

void drawUnderlines(const std::vector<Placed>& placed, const std::vector<Glyph>& glyphs, float baseline,
                    LayoutContext& context, Fragment& out) {
  // Trailing spaces and control characters are never underlined.
  std::size_t last = placed.size();
  while (last > 0 && (isSpace(glyphs[placed[last - 1].glyph].c) || glyphs[placed[last - 1].glyph].c < 0x20)) --last;
  std::size_t i = 0;
  while (i < last) {
    if (!glyphs[placed[i].glyph].format->underline || glyphs[placed[i].glyph].c < 0x20) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < last && glyphs[placed[j].glyph].format->underline && glyphs[placed[j].glyph].c >= 0x20) ++j;
    std::size_t inkLast = j;
    while (inkLast > i && isSpace(glyphs[placed[inkLast - 1].glyph].c)) --inkLast;
    if (inkLast > i) {
      const Glyph& g = glyphs[placed[i].glyph];
      const FaceMetrics& m = context.fonts().metrics(g.face);
      const float scale = static_cast<float>(g.size / m.unitsPerEm);
      // The span takes its position and thickness from its first glyph's face, the thickness at
      // least one twip.
      const float y = baseline + static_cast<float>(m.underlinePosition) * scale;
      const float x2 = placed[inkLast - 1].x + placed[inkLast - 1].width;
      out.rules.push_back({placed[i].x, y, x2, y, std::max(1.0f, static_cast<float>(m.underlineThickness) * scale)});
    }
    i = j;
  }
}

// The line's height is its tallest ascent plus its deepest descent, the baseline sits at that
// ascent, and leaderIndex moves on across the lines of a piece.
Box buildBox(const std::vector<Placed>& placed, const std::vector<Glyph>& glyphs,
             const std::vector<TabLeader>& leaders, std::size_t& leaderIndex, const CharFormat& mark,
             LayoutContext& context) {
  LineMetrics line{0, 0};
  bool any = false;
  for (const Placed& p : placed) {
    const Glyph& g = glyphs[p.glyph];
    const LineMetrics m = context.lineMetrics(g.face, g.size);
    line.ascent = std::max(line.ascent, m.ascent);
    line.descent = std::max(line.descent, m.descent);
    any = true;
  }
  // An empty line takes its height from the paragraph mark's format, so an empty paragraph still
  // has height.
  if (!any) line = context.lineMetrics(context.face(mark), sizeInTwips(mark));
  Box box;
  box.height = line.ascent + line.descent;
  const auto baseline = static_cast<float>(line.ascent);
  RunCollector runs(box.content, baseline);
  for (const Placed& p : placed) {
    const Glyph& g = glyphs[p.glyph];
    if (g.c == kTabChar) {
      if (leaderIndex < leaders.size()) drawLeader(leaders[leaderIndex++], p, g, context, runs);
      continue;
    }
    if (g.c <= 0x20) continue;  // spaces show as gaps, which is all text extraction needs
    runs.add(g.face, g.size, context.fonts().glyph(g.face, g.c), p.x);
  }
  drawUnderlines(placed, glyphs, baseline, context, box.content);
  return box;
}

// Splits a paragraph's runs at page breaks into pieces of (run, text) pairs.
struct Piece {
  std::vector<const Run*> runs;
  std::vector<std::u32string_view> texts;
  CharFormat lastFormat;
  bool empty() const {
    for (auto t : texts)
      if (!t.empty()) return false;
    return true;
  }
};

// Runs "ab", then "c\fd" give pieces ("ab", "c") and ("d"); the break character itself is dropped.
// Each piece's lastFormat is the format of the run holding the break that ends it, or the
// paragraph mark's for the last piece. The views point into the runs' text.
std::vector<Piece> splitAtPageBreaks(const Paragraph& paragraph) {
  std::vector<Piece> pieces(1);
  pieces.back().lastFormat = paragraph.markFormat;
  for (const Run& run : paragraph.runs) {
    std::u32string_view text = run.text;
    std::size_t at = 0;
    while ((at = text.find(kPageBreakChar)) != std::u32string_view::npos) {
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
  return pieces;
}

// Space before goes on top of the first line, space after below the last.
void addSpacing(const ParaFormat& format, FlowItem& first, FlowItem& last) {
  // Only glyph runs and rules are moved down, the only content buildBox makes; with one line,
  // first and last are the same item.
  const auto before = static_cast<float>(format.spaceBefore);
  first.box.height += format.spaceBefore;
  for (GlyphRunItem& run : first.box.content.glyphRuns) run.y += before;
  for (RuleItem& rule : first.box.content.rules) {
    rule.y1 += before;
    rule.y2 += before;
  }
  last.box.height += format.spaceAfter;
}

// \keep chains every line to the next; widow and orphan control chain the first two
// and the last two lines; \keepn chains the last line to the next paragraph.
void addKeepRules(const ParaFormat& format, std::vector<FlowItem>& out, std::size_t firstItem) {
  const std::size_t lines = out.size() - firstItem;
  for (std::size_t i = firstItem; i + 1 < out.size(); ++i) {
    const std::size_t line = i - firstItem;
    const bool orphan = line == 0;
    const bool widow = line + 2 == lines;
    if (format.keep || (format.widowControl && (orphan || widow) && !out[i + 1].breakBefore))
      out[i].keepWithNext = true;
  }
  if (format.keepNext) out.back().keepWithNext = true;
}

}  // namespace

void layoutParagraph(const Paragraph& paragraph, int width, LayoutContext& context, std::vector<FlowItem>& out) {
  const ParaFormat& format = paragraph.format;
  const std::vector<Piece> pieces = splitAtPageBreaks(paragraph);
  const std::size_t firstItem = out.size();
  bool breakPending = false;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Piece& piece = pieces[k];
    const bool lastPiece = k + 1 == pieces.size();
    // A paragraph that begins with a page break emits no empty line for it; the break goes onto
    // the next piece's first line.
    if (k == 0 && !lastPiece && piece.empty()) {
      breakPending = true;
      continue;
    }
    const std::vector<Glyph> glyphs = shape(piece.runs, piece.texts, context);
    LineBreaker breaker(glyphs, format, width, context);
    // A piece ending at a page break takes the empty line's height from the format where the break
    // stood.
    const CharFormat mark = lastPiece ? paragraph.markFormat : piece.lastFormat;
    std::size_t leaderIndex = 0;
    // The first indent goes to the first line the paragraph emits, also after a skipped leading
    // break.
    bool first = k == 0 || out.size() == firstItem;
    // do-while: every piece emits at least one line, an empty one for a piece with no text.
    do {
      LineBreaker::Line line = breaker.nextLine(first);
      const bool lastLine = breaker.done();
      // The last line and a line ended by a line break are never justified.
      align(line.placed, glyphs, format, width, line.start, !lastLine && !line.forcedEnd);
      FlowItem item;
      item.box = buildBox(line.placed, glyphs, breaker.leaders(), leaderIndex, mark, context);
      item.breakBefore = breakPending;
      breakPending = false;
      out.push_back(std::move(item));
      first = false;
    } while (!breaker.done());
    // The next piece's first line starts a new page.
    breakPending = !lastPiece;
  }
  // Spacing and keep rules need at least one line.
  if (out.size() == firstItem) return;
  addSpacing(format, out[firstItem], out.back());
  addKeepRules(format, out, firstItem);
}

}  // namespace quillo::engine
