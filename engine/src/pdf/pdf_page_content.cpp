#include "pdf/pdf_page_content.h"

#include <algorithm>
#include <cmath>

#include "pdf/pdf_object_writer.h"

namespace quillo::engine {
namespace {

constexpr double kPointsPerTwip = 0.05;
// Gaps below this many thousandths of an em are rounding, not spacing.
constexpr double kSmallestAdjustment = 0.05;

// One byte of a glyph number inside a literal string: half the size of hex digits.
// Carriage returns are escaped too, as a reader turns a bare one into a line feed.
void appendStringByte(std::string& out, unsigned char byte) {
  if (byte == '(' || byte == ')' || byte == '\\') {
    out += '\\';
    out += static_cast<char>(byte);
  } else if (byte == '\r') {
    out += "\\r";
  } else {
    out += static_cast<char>(byte);
  }
}

void appendGlyph(std::string& out, uint32_t glyph) {
  appendStringByte(out, static_cast<unsigned char>(glyph >> 8));
  appendStringByte(out, static_cast<unsigned char>(glyph & 0xFF));
}

// "r g b" in the range 0 to 1.
void appendColor(std::string& out, Rgb rgb) {
  for (int shift = 16; shift >= 0; shift -= 8) {
    appendNumber(out, ((rgb >> shift) & 0xFF) / 255.0, 3);
    out += ' ';
  }
}

// Two numbers, "x y", to hundredths.
void appendPair(std::string& out, float x, float y) {
  appendNumber(out, x, 2);
  out += ' ';
  appendNumber(out, y, 2);
}

// Black, the fill colour a page starts with, is set again after the fills for the text.
void appendFills(std::string& out, const std::vector<FillItem>& fills) {
  if (fills.empty()) return;
  Rgb color = kBlack;
  for (const FillItem& fill : fills) {
    if (fill.color != color) {
      color = fill.color;
      appendColor(out, color);
      out += "rg\n";
    }
    appendPair(out, fill.x, fill.y);
    out += ' ';
    appendPair(out, fill.width, fill.height);
    out += " re f\n";
  }
  if (color != kBlack) out += "0 0 0 rg\n";
}

// Dots as long as the rule is wide, dashes three times that, with butt ends so that the
// gaps stay open; solid rules keep the square ends that close border corners.
void appendDash(std::string& out, RuleStyle style, float width) {
  const double unit = std::max(1.0f, width);
  if (style == RuleStyle::Solid) {
    out += "[] 0 d 2 J\n";
    return;
  }
  out += '[';
  appendNumber(out, style == RuleStyle::Dotted ? unit : 3 * unit, 2);
  out += ' ';
  appendNumber(out, style == RuleStyle::Dotted ? unit : 2 * unit, 2);
  out += "] 0 d 0 J\n";
}

void appendRules(std::string& out, const std::vector<RuleItem>& rules) {
  float width = -1;
  Rgb color = kBlack;
  RuleStyle style = RuleStyle::Solid;
  for (const RuleItem& rule : rules) {
    const bool widthChanged = rule.width != width;
    if (widthChanged) {
      width = rule.width;
      appendNumber(out, std::max(0.0f, width), 2);
      out += " w\n";
    }
    if (rule.color != color) {
      color = rule.color;
      appendColor(out, color);
      out += "RG\n";
    }
    // Dash lengths follow the width.
    if (rule.style != style || (widthChanged && rule.style != RuleStyle::Solid)) {
      style = rule.style;
      appendDash(out, style, width);
    }
    appendPair(out, rule.x1, rule.y1);
    out += " m ";
    appendPair(out, rule.x2, rule.y2);
    out += " l S\n";
  }
}

// One run as a TJ array: the glyphs advance by their declared widths, and a number
// moves the pen wherever the layout placed a glyph elsewhere (spaces, tabs, justification).
void appendRun(std::string& out, const GlyphRunItem& run, PdfFace& face) {
  const double size = run.size;
  const std::size_t count = std::min(run.glyphs.size(), run.xs.size());
  out += "1 0 0 -1 ";
  appendNumber(out, run.xs[0], 2);
  out += ' ';
  appendNumber(out, run.y, 2);
  out += " Tm\n[(";
  double pen = run.xs[0];
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) {
      const double adjustment = std::round((pen - run.xs[i]) * 1000.0 / size * 10.0) / 10.0;
      if (std::fabs(adjustment) >= kSmallestAdjustment) {
        out += ')';
        appendNumber(out, adjustment, 1);
        out += '(';
        pen -= adjustment * size / 1000.0;
      }
    }
    const uint32_t glyph = run.glyphs[i];
    appendGlyph(out, glyph);
    if (glyph < face.widths.size()) {
      pen += face.widths[glyph] * size / 1000.0;
      face.used[glyph] = true;
    }
  }
  out += ")]TJ\n";
}

void appendText(std::string& out, const std::vector<GlyphRunItem>& runs, std::vector<PdfFace>& faces,
                float pageWidth) {
  out += "BT\n";
  int font = -1;
  float size = -1;
  Rgb color = kBlack;
  for (const GlyphRunItem& run : runs) {
    if (run.face < 0 || run.face >= static_cast<int>(faces.size()) || run.glyphs.empty() || run.xs.empty() ||
        !(run.size > 0))
      continue;
    PdfFace& face = faces[static_cast<std::size_t>(run.face)];
    if (face.widths.empty()) continue;
    const int fontBefore = font;
    const float sizeBefore = size;
    const Rgb colorBefore = color;
    if (run.clipped()) {
      // A clipping path is set outside text objects, and its graphics state, the
      // font and colour included, ends with it.
      out += "ET\nq 0 ";
      appendPair(out, run.clipTop, pageWidth);
      out += ' ';
      appendNumber(out, run.clipBottom - run.clipTop, 2);
      out += " re W n\nBT\n";
    }
    if (run.color != color) {
      color = run.color;
      appendColor(out, color);
      out += "rg\n";
    }
    if (run.face != font || run.size != size) {
      font = run.face;
      size = run.size;
      out += "/F" + std::to_string(font) + ' ';
      appendNumber(out, size, 2);
      out += " Tf\n";
    }
    appendRun(out, run, face);
    if (run.clipped()) {
      out += "ET\nQ\nBT\n";
      font = fontBefore;
      size = sizeBefore;
      color = colorBefore;
    }
  }
  out += "ET\n";
}

// Each picture scaled into its box, its image space flipped back upright; a cropped one
// drawn larger, clipped to the box.
void appendImages(std::string& out, const std::vector<ImageItem>& items, const PdfImageNumbers& images) {
  for (const ImageItem& item : items) {
    const auto found = images.find(item.picture.get());
    const double shownX = 1.0 - item.cropLeft - item.cropRight, shownY = 1.0 - item.cropTop - item.cropBottom;
    if (found == images.end() || !(item.width > 0) || !(item.height > 0) || !(shownX > 0) || !(shownY > 0))
      continue;
    const double width = item.width / shownX, height = item.height / shownY;
    const bool cropped = item.cropLeft > 0 || item.cropTop > 0 || item.cropRight > 0 || item.cropBottom > 0;
    out += "q\n";
    if (cropped) {
      for (const double v : {static_cast<double>(item.x), static_cast<double>(item.y),
                             static_cast<double>(item.width), static_cast<double>(item.height)}) {
        appendNumber(out, v, 2);
        out += ' ';
      }
      out += "re W n\n";
    }
    appendNumber(out, width, 2);
    out += " 0 0 ";
    appendNumber(out, -height, 2);
    out += ' ';
    appendNumber(out, item.x - item.cropLeft * width, 2);
    out += ' ';
    appendNumber(out, item.y - item.cropTop * height + height, 2);
    out += " cm /Im" + std::to_string(found->second) + " Do\nQ\n";
  }
}

}  // namespace

std::string pageContent(const DisplayPage& page, std::vector<PdfFace>& faces, const PdfImageNumbers& images) {
  std::string out;
  out.reserve(64 * page.content.glyphRuns.size() + 48 * page.content.rules.size() + 64);
  out += "0.05 0 0 -0.05 0 ";
  appendNumber(out, page.height * kPointsPerTwip, 3);
  out += " cm\n2 J\n";
  // Each kind of item of all the page's parts in turn, as the painter draws them; a shared
  // part in a state of its own, moved into place and starting from the page's first state.
  bool front = false;  // the layer in front of the text, once the page's own is written
  const auto each = [&](auto append) {
    page.forEachPart(front, [&](const Fragment& part, float dx, float dy) {
      if (!page.hasParts()) {
        append(part);
        return;
      }
      out += "q 1 0 0 1 ";
      appendPair(out, dx, dy);
      out += " cm\n";
      append(part);
      out += "Q\n";
    });
  };
  const auto layer = [&] {
    each([&](const Fragment& part) { appendFills(out, part.fills); });
    each([&](const Fragment& part) { appendImages(out, part.images, images); });
    each([&](const Fragment& part) { appendRules(out, part.rules); });
    each([&](const Fragment& part) {
      appendText(out, part.glyphRuns, faces, static_cast<float>(page.width));
    });
  };
  layer();
  front = page.hasFront();
  if (front) layer();
  return out;
}

}  // namespace quillo::engine
