#include "rtf/reader.h"

namespace quillo::engine {

void RtfReader::beginPicture(bool inShape) {
  if (state().destination != Destination::Text && !inShape) {
    state().destination = Destination::Skip;
    return;
  }
  state().destination = Destination::Picture;
  picture_.begin();
  pictureInShape_ = inShape;
}

void RtfReader::endPicture(const GroupState& closing) {
  if (pictureInShape_) {
    pictureInShape_ = false;
    // Placed once the shape's instructions end: its position may come after it.
    if (!shape_.picture) shape_.picture = picture_.finish(doc_.notes);
    return;
  }
  placePicture(closing.story, picture_.finish(doc_.notes));
}

void RtfReader::placePicture(std::size_t story, std::shared_ptr<const InlinePicture> picture) {
  if (story >= builders_.size() || !builders_[story]) return;
  StoryBuilder& builder = *builders_[story];
  builder.paragraph().runs.push_back(Run{state().chr, {}, std::move(picture)});
  builder.noteText(true);
}

void RtfReader::endShape(const GroupState& closing) {
  if (!shape_.picture || shape_.placed) return;
  shape_.placed = true;
  auto picture = std::make_shared<InlinePicture>(*shape_.picture);
  if (shape_.right > shape_.left && shape_.bottom > shape_.top) {
    picture->width = shape_.right - shape_.left;
    picture->height = shape_.bottom - shape_.top;
  }
  // Where \shpbxignore or \shpbyignore stand, the posrelh and posrelv properties say.
  const char across =
      shape_.posRelH < 0 || !shape_.ignoreX ? shape_.across : "mpcx"[std::min(shape_.posRelH, 3)];
  const char down = shape_.posRelV < 0 || !shape_.ignoreY ? shape_.down : "mpal"[std::min(shape_.posRelV, 3)];
  if (shape_.wrap == 3 && down == 'a' && across != 'x') {
    picture->floating = true;
    picture->fromPaperEdge = across == 'p';
    picture->left = shape_.left;
    picture->top = shape_.top;
  }
  placePicture(closing.story, std::move(picture));
}

void RtfReader::shapeWord(const Token& token) {
  const std::string_view w = token.word;
  const int p = clampLength(token.param);
  if (w == "sn") {
    state().destination = Destination::ShapeName;
    shapeName_.clear();
  } else if (w == "sv") {
    state().destination = Destination::ShapeValue;
    shapeNumber_ = shapeName_ == "posrelh"   ? &shape_.posRelH
                   : shapeName_ == "posrelv" ? &shape_.posRelV
                                             : nullptr;
    if (shapeNumber_ != nullptr) *shapeNumber_ = 0;
  } else if (w == "shpwr") {
    shape_.wrap = p;
  } else if (w == "shpbxcolumn" || w == "shpbxmargin" || w == "shpbxpage") {
    shape_.across = w == "shpbxcolumn" ? 'c' : w == "shpbxmargin" ? 'm' : 'p';
  } else if (w == "shpbypara" || w == "shpbymargin" || w == "shpbypage") {
    shape_.down = w == "shpbypara" ? 'a' : w == "shpbymargin" ? 'm' : 'p';
  } else if (w == "shpbxignore") {
    shape_.ignoreX = true;
  } else if (w == "shpbyignore") {
    shape_.ignoreY = true;
  } else if (w == "pict" && state().destination == Destination::ShapeValue && shapeName_ == "pib") {
    beginPicture(true);
  } else if (w == "shpleft") {
    shape_.left = p;
  } else if (w == "shptop") {
    shape_.top = p;
  } else if (w == "shpright") {
    shape_.right = p;
  } else if (w == "shpbottom") {
    shape_.bottom = p;
  }
}

}  // namespace quillo::engine
