/*
 * Turns border and shading control words into edits on whichever border is currently selected. A
 * side word (cell, row, paragraph or page) sets side_, and the later brdr* words for width, color
 * and style are applied through editBorders to the Border that side maps to. The order of words
 * therefore matters: style words that come before any side word, or after \brdrbar or \pard, are
 * consumed but change nothing. Paragraph borders and shading live in a ParaFrame held through a
 * pointer to const. editFrame copies it, edits the copy and puts the copy in its place, so a frame
 * that earlier paragraphs still point to is left as it was.
 */
#include "rtf/reader.h"

namespace quillo::engine {

bool RtfReader::borderWord(std::string_view w, int p) {
  // Words are matched exactly, so "brdrbtw" never matches "brdrb". Each side word marks its border
  // as named before any style word arrives.
  static constexpr std::pair<std::string_view, BorderSide> kSides[] = {
      {"clbrdrl", BorderSide::Left},       {"clbrdrt", BorderSide::Top},
      {"clbrdrr", BorderSide::Right},      {"clbrdrb", BorderSide::Bottom},
      {"trbrdrl", BorderSide::RowLeft},    {"trbrdrt", BorderSide::RowTop},
      {"trbrdrr", BorderSide::RowRight},   {"trbrdrb", BorderSide::RowBottom},
      {"trbrdrh", BorderSide::RowInsideH}, {"trbrdrv", BorderSide::RowInsideV},
      {"brdrl", BorderSide::ParaLeft},     {"brdrt", BorderSide::ParaTop},
      {"brdrr", BorderSide::ParaRight},    {"brdrb", BorderSide::ParaBottom},
      {"box", BorderSide::ParaBox},        {"brdrbtw", BorderSide::ParaBetween},
      {"pgbrdrl", BorderSide::PageLeft},   {"pgbrdrt", BorderSide::PageTop},
      {"pgbrdrr", BorderSide::PageRight},  {"pgbrdrb", BorderSide::PageBottom}};
  for (const auto& [word, side] : kSides) {
    if (w != word) continue;
    side_ = side;
    editBorders([](Border& border) { border.named = true; });
    return true;
  }
  // \brdrbar sets no side, so the brdr* words after it are swallowed at the side_ == None check
  // and cannot alter the side chosen before it.
  if (w == "brdrbar") {
    side_ = BorderSide::None;  // a bar beside the text: not drawn
    return true;
  }
  // Only words longer than "brdr" that begin with it are border attributes. "brdr" on its own and
  // every other word fall through to the shading and spacing words, or return false.
  if (w.size() <= 4 || w.substr(0, 4) != "brdr") {
    if (w == "cbpat" || w == "cfpat" || w == "shading") {
      editFrame([&](ParaFrame& frame) {
        // Negative color indices collapse to -1; no upper bound is applied here.
        if (w == "cbpat") frame.shading.background = std::max(p, -1);
        if (w == "cfpat") frame.shading.foreground = std::max(p, -1);
        if (w == "shading") frame.shading.percent = std::clamp(p, 0, 10000);
      });
      return true;
    }
    if (w == "brsp") {
      // \brsp goes to the current side; with no side chosen, editBorders does nothing.
      editBorders([&](Border& border) { border.space = std::clamp(p, 0, kMaxLength); });
      return true;
    }
    return false;
  }
  // With no side selected, border attributes are accepted but dropped.
  if (side_ == BorderSide::None) return true;
  if (w == "brdrnone" || w == "brdrnil") {
    editBorders([](Border& border) { border.width = 0; });
  } else if (w == "brdrw") {
    // The width is clamped to 1..1000, so \brdrw0 gives 1. Only \brdrnone or \brdrnil set a width
    // of 0.
    editBorders([&](Border& border) { border.width = std::clamp(p, 1, 1000); });
  } else if (w == "brdrcf") {
    // The color is resolved once, outside the lambda, so \box gives the same value to all four
    // sides. kBlack is passed as the fallback.
    const Rgb color = doc_.color(p, kBlack);
    editBorders([&](Border& border) { border.color = color; });
  } else {
    // Any other brdr word, including unlisted ones, sets Single. The "brdrdash" prefix covers each
    // word that begins with it.
    BorderStyle style = BorderStyle::Single;
    if (w == "brdrth")
      style = BorderStyle::Thick;
    else if (w == "brdrdb")
      style = BorderStyle::Double;
    else if (w == "brdrdot")
      style = BorderStyle::Dotted;
    else if (w.substr(0, 8) == "brdrdash")
      style = BorderStyle::Dashed;
    editBorders([&](Border& border) {
      border.style = style;
      // A style word turns a zero width into 10, so the border is drawn even without \brdrw. For
      // example, \brdrs\brdrw20 gives 10 and then 20, while \brdrs\brdrnone ends at 0.
      if (border.width == 0) border.width = 10;
    });
  }
  return true;
}

template <typename Edit>
void RtfReader::editFrame(Edit edit) {
  // The edit goes to a new frame, copied from the current one or made fresh, and then replaces the
  // group's pointer. Other holders of the old frame keep the old values.
  std::shared_ptr<const ParaFrame>& slot = state().para.frame;
  auto frame = slot ? std::make_shared<ParaFrame>(*slot) : std::make_shared<ParaFrame>();
  edit(*frame);
  slot = std::move(frame);
}

template <typename Edit>
void RtfReader::editBorders(Edit edit) {
  // Cell sides edit cellDef_, row sides edit the row definition at defLevel_, paragraph sides go
  // through editFrame, and page sides edit the current section.
  switch (side_) {
    case BorderSide::Left:
      return edit(cellDef_.left);
    case BorderSide::Top:
      return edit(cellDef_.top);
    case BorderSide::Right:
      return edit(cellDef_.rightBorder);
    case BorderSide::Bottom:
      return edit(cellDef_.bottom);
    case BorderSide::RowLeft:
      return edit(rowDef(defLevel_).borderLeft);
    case BorderSide::RowTop:
      return edit(rowDef(defLevel_).borderTop);
    case BorderSide::RowRight:
      return edit(rowDef(defLevel_).borderRight);
    case BorderSide::RowBottom:
      return edit(rowDef(defLevel_).borderBottom);
    case BorderSide::RowInsideH:
      return edit(rowDef(defLevel_).borderInsideH);
    case BorderSide::RowInsideV:
      return edit(rowDef(defLevel_).borderInsideV);
    case BorderSide::ParaLeft:
      return editFrame([&](ParaFrame& f) { edit(f.left); });
    case BorderSide::ParaTop:
      return editFrame([&](ParaFrame& f) { edit(f.top); });
    case BorderSide::ParaRight:
      return editFrame([&](ParaFrame& f) { edit(f.right); });
    case BorderSide::ParaBottom:
      return editFrame([&](ParaFrame& f) { edit(f.bottom); });
    case BorderSide::ParaBetween:
      return editFrame([&](ParaFrame& f) { edit(f.between); });
    // \box applies the edit to the four outer sides but not to the between border.
    case BorderSide::ParaBox:
      return editFrame([&](ParaFrame& f) {
        edit(f.left);
        edit(f.top);
        edit(f.right);
        edit(f.bottom);
      });
    case BorderSide::PageLeft:
      return edit(section().borders.left);
    case BorderSide::PageTop:
      return edit(section().borders.top);
    case BorderSide::PageRight:
      return edit(section().borders.right);
    case BorderSide::PageBottom:
      return edit(section().borders.bottom);
    case BorderSide::None:
      return;
  }
}

}  // namespace quillo::engine
