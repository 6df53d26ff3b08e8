// Paragraph frames (\absw, \phmrg, \posx, \pvpara, \posy ...): paragraphs placed apart from
// the text, read into a borderless text box that the next paragraph anchors. Consecutive
// paragraphs with the same frame share it.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "document/document.h"

namespace quillo::engine {

// Order of calls: word() for each paragraph word, reset() at \pard; for a paragraph that
// active() says is framed, add() its block; anchor() hands the frames read so far to the
// next paragraph that is not.
class FrameReader {
 public:
  bool word(std::string_view w, int param);
  void reset() { place_ = Place{}; }
  bool active() const { return place_.framed; }
  void add(Block block);
  // The frames to anchor, in the order read; empty for none.
  std::vector<std::shared_ptr<const InlinePicture>> anchor();

 private:
  struct Place {
    bool framed = false;
    int width = 0, height = 0;
    AnchorH anchorH = AnchorH::Column;
    AnchorV anchorV = AnchorV::Paragraph;
    AlignH alignH = AlignH::None;
    AlignV alignV = AlignV::None;
    int x = 0, y = 0;
    int distX = 0, distY = 0;
    bool noWrap = false;
    bool operator==(const Place&) const = default;
  };
  void close();

  Place place_;
  Place pendingPlace_;
  std::shared_ptr<FloatShape> pending_;
  std::vector<std::shared_ptr<FloatShape>> closed_;  // frames that a frame placed elsewhere followed
};

}  // namespace quillo::engine
