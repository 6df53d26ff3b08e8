// An object placed apart from the run of text (a shape: a picture, a text box, a rectangle
// or a line): where it stands, measured from what, and how the text flows around it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/color.h"

namespace quillo::engine {

struct Block;
struct InlinePicture;

// \shpwr: no text beside the object (TopBottom), text on its sides (Square; Tight and
// Through are laid out as Square around its box), or text as if it were absent (None).
enum class WrapKind : uint8_t { TopBottom = 1, Square = 2, None = 3, Tight = 4, Through = 5 };
// \shpwrk: the sides text may take.
enum class WrapSide : uint8_t { Both, Left, Right, Largest };
// What the offsets are measured from (posrelh, posrelv and the \shpbx, \shpby words).
enum class AnchorH : uint8_t { Margin, Page, Column, Character };
enum class AnchorV : uint8_t { Margin, Page, Paragraph, Line };
// posh, posv: an alignment in what the offsets are measured from, in place of the offset.
enum class AlignH : uint8_t { None, Left, Center, Right, Inside, Outside };
enum class AlignV : uint8_t { None, Top, Center, Bottom, Inside, Outside };

// A group (\shpgrp) draws its children, each in its place inside the group's box.
enum class ShapeKind : uint8_t { Picture, TextBox, Rectangle, Line, Group, Other };

struct FloatShape {
  ShapeKind kind = ShapeKind::Picture;
  int left = 0, top = 0;  // twips from what it is measured from
  int width = 0, height = 0;
  AnchorH anchorH = AnchorH::Column;
  AnchorV anchorV = AnchorV::Paragraph;
  AlignH alignH = AlignH::None;
  AlignV alignV = AlignV::None;
  WrapKind wrap = WrapKind::None;
  WrapSide side = WrapSide::Both;
  int distLeft = 180, distTop = 0, distRight = 180, distBottom = 0;  // room kept free around it
  int z = 0;            // \shpz: drawn over the objects of lower numbers
  bool behind = false;  // \shpfblwtxt, fBehindDocument: under the text
  bool filled = true;
  Rgb fill = 0xFFFFFF;
  bool line = true;
  Rgb lineColor = kBlack;
  int lineWidth = 15;  // twips
  bool flipH = false, flipV = false;
  // A text box's margins inside its line and its text.
  int insetLeft = 144, insetTop = 72, insetRight = 144, insetBottom = 72;
  std::vector<Block> text;
  // A group's shapes, their left and top from the group's box, in the order drawn.
  std::vector<std::shared_ptr<const InlinePicture>> children;
};

}  // namespace quillo::engine
