#include "rtf/frames.h"

#include <algorithm>

namespace quillo::engine {
namespace {

constexpr int kMaxLength = 1'000'000;

}  // namespace

bool FrameReader::word(std::string_view w, int param) {
  const int p = std::clamp(param, -kMaxLength, kMaxLength);
  Place& f = place_;
  if (w == "absw") {
    f.width = std::max(0, p);
  } else if (w == "absh") {
    f.height = std::abs(p);  // at least or exactly: the box is as tall as given
  } else if (w == "phmrg" || w == "phpg" || w == "phcol") {
    f.anchorH = w == "phmrg" ? AnchorH::Margin : w == "phpg" ? AnchorH::Page : AnchorH::Column;
  } else if (w == "pvmrg" || w == "pvpg" || w == "pvpara") {
    f.anchorV = w == "pvmrg" ? AnchorV::Margin : w == "pvpg" ? AnchorV::Page : AnchorV::Paragraph;
  } else if (w == "posx" || w == "posnegx") {
    f.x = p;  // \posnegx is \posx that may be negative: its sign is its number's
    f.alignH = AlignH::None;
  } else if (w == "posxl" || w == "posxc" || w == "posxr" || w == "posxi" || w == "posxo") {
    static constexpr std::pair<std::string_view, AlignH> kAligns[] = {{"posxl", AlignH::Left},
                                                                      {"posxc", AlignH::Center},
                                                                      {"posxr", AlignH::Right},
                                                                      {"posxi", AlignH::Inside},
                                                                      {"posxo", AlignH::Outside}};
    for (const auto& [name, align] : kAligns)
      if (w == name) f.alignH = align;
  } else if (w == "posy" || w == "posnegy") {
    f.y = p;
    f.alignV = AlignV::None;
  } else if (w == "posyt" || w == "posyc" || w == "posyb" || w == "posyin" || w == "posyout") {
    f.alignV = w == "posyt"    ? AlignV::Top
               : w == "posyc"  ? AlignV::Center
               : w == "posyb"  ? AlignV::Bottom
               : w == "posyin" ? AlignV::Inside
                               : AlignV::Outside;
  } else if (w == "dxfrtext") {
    f.distX = f.distY = std::max(0, p);
  } else if (w == "dfrmtxtx") {
    f.distX = std::max(0, p);
  } else if (w == "dfrmtxty") {
    f.distY = std::max(0, p);
  } else if (w == "nowrap") {
    f.noWrap = true;
  } else if (w == "absnoovrlp" || w == "posyil" || w == "wraparound" || w == "wraptight" ||
             w == "wrapthrough") {
    // known, with nothing the layout does differently
  } else {
    return false;
  }
  // A frame is a paragraph placed: its size or its place named.
  const bool spacing = w == "nowrap" || w == "dxfrtext" || w == "dfrmtxtx" || w == "dfrmtxty" ||
                       w == "absnoovrlp" || w == "posyil" || w.starts_with("wrap");
  if (!spacing) f.framed = true;
  return true;
}

void FrameReader::add(Block block) {
  if (!pending_ || !(pendingPlace_ == place_)) {
    close();
    pending_ = std::make_shared<FloatShape>();
    pendingPlace_ = place_;
    FloatShape& s = *pending_;
    s.kind = ShapeKind::TextBox;
    s.width = place_.width;    // 0: as wide as the column
    s.height = place_.height;  // 0: as tall as its text
    s.anchorH = place_.anchorH;
    s.anchorV = place_.anchorV;
    s.alignH = place_.alignH;
    s.alignV = place_.alignV;
    s.left = place_.x;
    s.top = place_.y;
    s.wrap = place_.noWrap ? WrapKind::TopBottom : WrapKind::Square;
    s.distLeft = s.distRight = place_.distX;
    s.distTop = s.distBottom = place_.distY;
    s.filled = false;
    s.line = false;
    s.insetLeft = s.insetTop = s.insetRight = s.insetBottom = 0;
  }
  pending_->text.push_back(std::move(block));
}

void FrameReader::close() {
  if (!pending_) return;
  // The frame ends at its last line: a paragraph's space after parts it from the next
  // paragraph of the frame, and the last one has none.
  Block& last = pending_->text.back();
  if (last.paragraph) last.paragraph->format.spaceAfter = 0;
  closed_.push_back(std::move(pending_));
  pending_.reset();
}

std::vector<std::shared_ptr<const InlinePicture>> FrameReader::anchor() {
  close();
  std::vector<std::shared_ptr<const InlinePicture>> out;
  for (std::shared_ptr<FloatShape>& frame : closed_) {
    auto object = std::make_shared<InlinePicture>();
    object->floating = std::move(frame);
    out.push_back(std::move(object));
  }
  closed_.clear();
  return out;
}

}  // namespace quillo::engine
