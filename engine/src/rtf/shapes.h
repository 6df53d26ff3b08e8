// The instructions of one shape (\shpinst): its box, what its place is measured from, its
// wrap and order, and its properties (\sp: \sn name, \sv value), read into the object the
// text anchors.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/document.h"

namespace quillo::engine {

// Order of calls: begin() at \shp; word() for the words of \shpinst; beginProperty(),
// nameByte() and beginValue(), valueByte() for each property, setPicture() for the picture
// of its pib property; text() while its \shptxt is read; finish() when \shpinst ends.
class ShapeReader {
 public:
  // A shape, or (`group`, \shpgrp) a group, whose instructions hold its shapes.
  void begin(bool group = false);
  bool isGroup() const { return group_; }
  // A shape of the group as its reader finished it (its box in the group's units), and
  // that reader's shape, moved into the group's box when the group ends.
  void addChild(std::shared_ptr<const InlinePicture> child, std::shared_ptr<FloatShape> shape);
  std::shared_ptr<FloatShape> shape() const { return shape_; }
  // A shape inside another one's text is not read: true while one is open.
  bool open() const { return open_; }
  // Takes a word of the instructions; false for one it does not know.
  bool word(std::string_view w, int32_t param);
  void beginProperty();
  void nameByte(unsigned char b);
  void beginValue();
  void valueByte(unsigned char b);
  // Whether the value being read is the shape's picture.
  bool readsPicture() const { return name_ == "pib"; }
  void setPicture(std::shared_ptr<const InlinePicture> picture);
  std::vector<Block>& text() { return shape_->text; }
  // The object to place in the text, or null when it shows nothing the engine draws (its
  // result, \shprslt, is read instead). A shape marked as inline is a picture on its line.
  std::shared_ptr<const InlinePicture> finish();
  bool placed() const { return placed_; }

 private:
  void commitProperty();
  // posrelh and posrelv in place of the \shpbx and \shpby words where these say so.
  void resolveAnchors();
  std::shared_ptr<const InlinePicture> finishGroup();

  std::shared_ptr<FloatShape> shape_;
  std::shared_ptr<const InlinePicture> picture_;
  std::string name_, value_;
  bool valueOpen_ = false;
  bool open_ = false;
  bool placed_ = false;
  bool ignoreX_ = false, ignoreY_ = false;
  int right_ = 0, bottom_ = 0;
  int posRelH_ = -1, posRelV_ = -1;
  int type_ = 75;
  bool lineGiven_ = false;
  bool inline_ = false;
  bool group_ = false;
  std::vector<std::pair<std::shared_ptr<const InlinePicture>, std::shared_ptr<FloatShape>>> children_;
  // The group's own units (groupLeft ...), and a child's box in them (relLeft ...).
  int groupLeft_ = 0, groupTop_ = 0, groupRight_ = 0, groupBottom_ = 0;
  bool groupUnits_ = false;
  int relLeft_ = 0, relTop_ = 0, relRight_ = 0, relBottom_ = 0;
  bool relGiven_ = false;
};

}  // namespace quillo::engine
