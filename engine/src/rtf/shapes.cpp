/*
 * Reads one RTF shape's instructions into a FloatShape and, at the end, into the InlinePicture the
 * text anchors. begin resets the reader, and word handles the \shp control words. The property
 * calls buffer a name and a value, which commitProperty parses as a number when the next property
 * begins or the shape finishes. finish turns the collected box, type and anchors into a placed
 * object, or into null for kinds it does not draw. A group instead collects its finished children
 * through addChild, and finishGroup scales them from the group's units into its box.
 */
#include "rtf/shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace quillo::engine {
namespace {

constexpr int kMaxLength = 1'000'000;  // twips, as the reader bounds every length
constexpr std::size_t kMaxValue = 64;  // bytes of a property value kept (numbers)
constexpr int kEmuPerTwip = 635;       // shape lengths are English metric units
// Children past this count are not kept by addChild.
constexpr std::size_t kMaxChildren = 1000;

// Narrows to int by clamping to plus or minus kMaxLength, so a huge parameter or a scaled child
// box cannot overflow.
int clampLength(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, -kMaxLength, kMaxLength));
}

// A property's colour is 0x00BBGGRR.
Rgb colorRef(int64_t value) {
  // Swaps the low and third bytes and drops the top one: 0x00112233 becomes 0x00332211.
  const auto v = static_cast<uint32_t>(value);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

// Any type not listed maps to Other, and finish returns null for it, so the shape's result is read
// instead.
ShapeKind kindOf(int type) {
  switch (type) {
    case 75:
      return ShapeKind::Picture;
    case 202:
      return ShapeKind::TextBox;
    case 1:
    case 2:
      return ShapeKind::Rectangle;
    case 20:
      return ShapeKind::Line;
    default:
      return ShapeKind::Other;
  }
}

}  // namespace

void ShapeReader::begin(bool group) {
  *this = ShapeReader();
  shape_ = std::make_shared<FloatShape>();
  open_ = true;
  group_ = group;
}

void ShapeReader::addChild(std::shared_ptr<const InlinePicture> child, std::shared_ptr<FloatShape> shape) {
  // A child is kept only by a group reader, only when its picture floats as the given shape, and
  // only up to kMaxChildren. A null child or an inline picture, whose floating finish left unset,
  // is not kept.
  if (group_ && child && child->floating == shape && children_.size() < kMaxChildren)
    children_.emplace_back(std::move(child), std::move(shape));
}

bool ShapeReader::word(std::string_view w, int32_t param) {
  // Before begin() there is no shape, so every word is reported unknown.
  if (!shape_) return false;
  FloatShape& s = *shape_;
  // The parameter is clamped before any use, so enumerated words also see a value within plus or
  // minus kMaxLength.
  const int p = clampLength(param);
  if (w == "shpleft") {
    s.left = p;
  } else if (w == "shptop") {
    s.top = p;
  } else if (w == "shpright") {
    // Right and bottom are kept aside, because finish turns them into a width and height against
    // left and top.
    right_ = p;
  } else if (w == "shpbottom") {
    bottom_ = p;
  } else if (w == "shpwr") {
    // Wrap values outside 1 to 5 mean no wrap.
    s.wrap = p >= 1 && p <= 5 ? static_cast<WrapKind>(p) : WrapKind::None;
  } else if (w == "shpwrk") {
    s.side = static_cast<WrapSide>(std::clamp(p, 0, 3));
  } else if (w == "shpz") {
    s.z = p;
  } else if (w == "shpfblwtxt") {
    // This word and the fBehindDocument property both set behind; the one read last wins.
    s.behind = p != 0;
  } else if (w == "shpbxpage" || w == "shpbxmargin" || w == "shpbxcolumn") {
    s.anchorH = w == "shpbxpage" ? AnchorH::Page : w == "shpbxmargin" ? AnchorH::Margin : AnchorH::Column;
  } else if (w == "shpbypage" || w == "shpbymargin" || w == "shpbypara") {
    s.anchorV = w == "shpbypage" ? AnchorV::Page : w == "shpbymargin" ? AnchorV::Margin : AnchorV::Paragraph;
  } else if (w == "shpbxignore") {
    // Only marks that posrelh may choose the anchor; resolveAnchors applies it at finish.
    ignoreX_ = true;
  } else if (w == "shpbyignore") {
    ignoreY_ = true;
  } else {
    return false;
  }
  return true;
}

void ShapeReader::beginProperty() {
  commitProperty();
  name_.clear();
}

void ShapeReader::nameByte(unsigned char b) {
  // Blanks and control bytes are dropped, and the name is capped at 32 bytes.
  if (name_.size() < 32 && b > ' ') name_.push_back(static_cast<char>(b));
}

void ShapeReader::beginValue() {
  value_.clear();
  valueOpen_ = true;
}

void ShapeReader::valueByte(unsigned char b) {
  // Bytes count only after beginValue and stop at kMaxValue.
  if (valueOpen_ && value_.size() < kMaxValue) value_.push_back(static_cast<char>(b));
}

void ShapeReader::setPicture(std::shared_ptr<const InlinePicture> picture) {
  // Only the first picture given is kept.
  if (!picture_) picture_ = std::move(picture);
}

// Numbers only: the properties the layout uses are all numbers or flags.
void ShapeReader::commitProperty() {
  // The flag is cleared before parsing, so a value is committed at most once, whether or not it
  // parses.
  if (!valueOpen_ || !shape_) return;
  valueOpen_ = false;
  std::string_view text = value_;
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  int64_t v = 0;
  // from_chars needs a digit or minus after the skipped spaces, and ignores text after the number.
  // A value that is not a number, or overflows int64, leaves the shape unchanged.
  if (std::from_chars(text.data(), text.data() + text.size(), v).ec != std::errc()) return;
  FloatShape& s = *shape_;
  // Negative EMU lengths become zero, and division truncates: 12700 EMU gives 20 twips, 634 EMU
  // gives 0.
  const auto emu = [&] { return clampLength(std::max<int64_t>(0, v) / kEmuPerTwip); };
  const std::string_view n = name_;
  if (n == "shapeType") {
    // posrelh and posrelv stay -1 until given, which resolveAnchors reads as not given.
    type_ = static_cast<int>(std::clamp<int64_t>(v, 0, 4096));
  } else if (n == "posrelh") {
    posRelH_ = static_cast<int>(std::clamp<int64_t>(v, 0, 9));
  } else if (n == "posrelv") {
    posRelV_ = static_cast<int>(std::clamp<int64_t>(v, 0, 9));
  } else if (n == "posh") {
    s.alignH = static_cast<AlignH>(std::clamp<int64_t>(v, 0, 5));
  } else if (n == "posv") {
    s.alignV = static_cast<AlignV>(std::clamp<int64_t>(v, 0, 5));
  } else if (n == "dxWrapDistLeft") {
    s.distLeft = emu();
  } else if (n == "dyWrapDistTop") {
    s.distTop = emu();
  } else if (n == "dxWrapDistRight") {
    s.distRight = emu();
  } else if (n == "dyWrapDistBottom") {
    s.distBottom = emu();
  } else if (n == "dxTextLeft") {
    s.insetLeft = emu();
  } else if (n == "dyTextTop") {
    s.insetTop = emu();
  } else if (n == "dxTextRight") {
    s.insetRight = emu();
  } else if (n == "dyTextBottom") {
    s.insetBottom = emu();
  } else if (n == "fillColor") {
    s.fill = colorRef(v);
  } else if (n == "fFilled") {
    s.filled = v != 0;
  } else if (n == "lineColor") {
    s.lineColor = colorRef(v);
  } else if (n == "lineWidth") {
    s.lineWidth = emu();
  } else if (n == "fLine") {
    s.line = v != 0;
    lineGiven_ = true;
  } else if (n == "fFlipH") {
    s.flipH = v != 0;
  } else if (n == "fFlipV") {
    s.flipV = v != 0;
  } else if (n == "fBehindDocument") {
    s.behind = v != 0;
  } else if (n == "fPseudoInline") {
    inline_ = v != 0;
  } else if (n == "groupLeft" || n == "groupTop" || n == "groupRight" || n == "groupBottom") {
    const int g = clampLength(v);
    (n == "groupLeft"    ? groupLeft_
     : n == "groupTop"   ? groupTop_
     : n == "groupRight" ? groupRight_
                         : groupBottom_) = g;
    // The group's own coordinate space; groupUnits_ tells finishGroup to scale from it.
    groupUnits_ = true;
  } else if (n == "relLeft" || n == "relTop" || n == "relRight" || n == "relBottom") {
    const int r = clampLength(v);
    (n == "relLeft" ? relLeft_ : n == "relTop" ? relTop_ : n == "relRight" ? relRight_ : relBottom_) = r;
    // A child's box in the group's space; finish puts it in place of the \shpleft, \shptop,
    // \shpright and \shpbottom values.
    relGiven_ = true;
  }
}

std::shared_ptr<const InlinePicture> ShapeReader::finish() {
  open_ = false;
  // A shape that was never begun, or is already placed, gives nothing, so a second finish of the
  // same shape returns null.
  if (!shape_ || placed_) return nullptr;
  // The last property has no beginProperty after it, so it is committed here.
  commitProperty();
  FloatShape& s = *shape_;
  if (relGiven_) {  // a group's shape: its box in the group's units
    s.left = relLeft_;
    s.top = relTop_;
    right_ = relRight_;
    bottom_ = relBottom_;
  }
  if (group_) return finishGroup();
  s.kind = kindOf(type_);
  // An undrawn kind, or a picture shape with no pib picture, gives null and leaves the reader
  // unplaced.
  if (s.kind == ShapeKind::Other || (s.kind == ShapeKind::Picture && !picture_)) return nullptr;
  placed_ = true;
  // A right edge left of the left edge gives a zero width rather than a negative one; the same
  // holds for height.
  s.width = std::max(0, right_ - s.left);
  s.height = std::max(0, bottom_ - s.top);
  if (s.kind == ShapeKind::Picture && !lineGiven_) s.line = false;  // a picture has no frame unless asked
  resolveAnchors();
  // The picture is copied, so the size set below leaves the one from the pib value unchanged.
  auto picture = picture_ ? std::make_shared<InlinePicture>(*picture_) : std::make_shared<InlinePicture>();
  // Example: a picture shape boxed 0 to 1440 across by 0 to 720 down is drawn 1440 by 720 twips,
  // while one with an empty box gives the picture's own size to the shape.
  if (s.kind != ShapeKind::Picture || (s.width > 0 && s.height > 0)) {
    picture->width = s.width;
    picture->height = s.height;
  } else {  // a picture without a box of its own keeps its size
    s.width = picture->width;
    s.height = picture->height;
  }
  // Only a picture marked inline stays unanchored and sits on its line; any other kind floats even
  // when marked inline.
  if (!inline_ || s.kind != ShapeKind::Picture) picture->floating = shape_;
  return picture;
}

// The group's shapes moved and scaled from its units into its box; null for a group that
// draws none of them.
std::shared_ptr<const InlinePicture> ShapeReader::finishGroup() {
  FloatShape& s = *shape_;
  s.kind = ShapeKind::Group;
  s.width = std::max(0, right_ - s.left);
  s.height = std::max(0, bottom_ - s.top);
  // A group with no kept children, or with an empty box, draws nothing and stays unplaced.
  if (children_.empty() || s.width <= 0 || s.height <= 0) return nullptr;
  placed_ = true;
  resolveAnchors();
  // Scaling applies only when the group's space is non-empty; otherwise a child's coordinates
  // count as twips from the group's corner.
  const bool units = groupUnits_ && groupRight_ > groupLeft_ && groupBottom_ > groupTop_;
  // Example: a box 2880 twips wide over groupLeft 0 to groupRight 1000 gives across 2.88, so a
  // child at relLeft 500 and 250 wide lands at 1440 and is 720 wide.
  const double across = units ? static_cast<double>(s.width) / (groupRight_ - groupLeft_) : 1.0;
  const double down = units ? static_cast<double>(s.height) / (groupBottom_ - groupTop_) : 1.0;
  const int originX = units ? groupLeft_ : 0, originY = units ? groupTop_ : 0;
  for (auto& [child, shape] : children_) {
    // The shape changed here is the one the child picture floats as, so it is scaled in place.
    shape->left = clampLength(std::llround((shape->left - originX) * across));
    shape->top = clampLength(std::llround((shape->top - originY) * down));
    shape->width = clampLength(std::llround(shape->width * across));
    shape->height = clampLength(std::llround(shape->height * down));
    auto placed = std::make_shared<InlinePicture>(*child);
    placed->width = shape->width;
    placed->height = shape->height;
    s.children.push_back(std::move(placed));
  }
  auto group = std::make_shared<InlinePicture>();
  group->width = s.width;
  group->height = s.height;
  group->floating = shape_;
  return group;
}

void ShapeReader::resolveAnchors() {
  FloatShape& s = *shape_;
  // The anchor changes only when the matching ignore word was read. Without a posrel value, the
  // column or paragraph is used, and a value of 4 or more falls back to the margin.
  if (ignoreX_ && posRelH_ >= 0) {
    static constexpr AnchorH kH[] = {AnchorH::Margin, AnchorH::Page, AnchorH::Column, AnchorH::Character};
    s.anchorH = posRelH_ < 4 ? kH[posRelH_] : AnchorH::Margin;  // the margins themselves: the margin
  } else if (ignoreX_) {
    s.anchorH = AnchorH::Column;
  }
  if (ignoreY_ && posRelV_ >= 0) {
    static constexpr AnchorV kV[] = {AnchorV::Margin, AnchorV::Page, AnchorV::Paragraph, AnchorV::Line};
    s.anchorV = posRelV_ < 4 ? kV[posRelV_] : AnchorV::Margin;
  } else if (ignoreY_) {
    s.anchorV = AnchorV::Paragraph;
  }
}

}  // namespace quillo::engine
