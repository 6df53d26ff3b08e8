/*
 * Handles pictures, drawn shapes, shape groups and footnotes while reading, and puts each in the
 * story of the group that holds it. beginPicture starts a picture. When its group closes,
 * endPicture either gives it to the open shape or places it as a run. shapeWord sends shape
 * property names and values to shapes_. For a child shape it saves the parent on groupShapes_, and
 * for shape text it opens a new story. enterNote opens a footnote story, and noteMark writes the
 * numbered mark that refers to a note.
 */
#include "rtf/reader.h"

namespace quillo::engine {
namespace {

// Caps groupShapes_: a child shape nested this deep is skipped instead of pushed, so nesting in
// the input cannot grow the stack without bound.
constexpr std::size_t kMaxShapeGroups = 16;  // shape groups in groups, as far as they are read

}  // namespace

void RtfReader::beginPicture(bool inShape) {
  // Outside text, a picture is skipped unless it sits in a shape's value, so a pict in another
  // destination never reaches picture_.
  if (state().destination != Destination::Text && !inShape) {
    state().destination = Destination::Skip;
    return;
  }
  state().destination = Destination::Picture;
  picture_.begin();
  // endPicture reads this flag once and clears it, so a later picture in text is placed as a run.
  pictureInShape_ = inShape;
}

void RtfReader::endPicture(const GroupState& closing) {
  if (pictureInShape_) {
    pictureInShape_ = false;
    // Placed once the shape's instructions end: its position may come after it.
    shapes_.setPicture(picture_.finish(doc_.notes));
    return;
  }
  // Uses the closing group's story, where the picture group was writing, rather than the story of
  // the state now current.
  placePicture(closing.story, picture_.finish(doc_.notes));
}

void RtfReader::placePicture(std::size_t story, std::shared_ptr<const InlinePicture> picture) {
  // The picture is dropped if the story index is past the builders or its builder was already
  // reset when its group closed.
  if (story >= builders_.size() || !builders_[story]) return;
  StoryBuilder& builder = *builders_[story];
  // The run carries the current character format and no text; character() starts a new run after a
  // picture run, so text never joins it.
  builder.paragraph().runs.push_back(Run{state().chr, {}, std::move(picture)});
  // Counts as visible content, as a non-space character does in character().
  builder.noteText(true);
}

void RtfReader::endShape(const GroupState& closing) {
  // Child shapes are finished by endGroupShape when their ShapeChild group closes, so nothing is
  // placed for them here.
  if (state().destination == Destination::ShapeChild) return;  // a group's shape ends with its group
  // When finish gives back an object, it is placed in the closing group's story like a picture.
  if (auto object = shapes_.finish()) placePicture(closing.story, std::move(object));
}

void RtfReader::endGroupShape() {
  // With no parent shape saved there is nothing to return to, and the close does nothing.
  if (groupShapes_.empty()) return;
  // The child's shape and object are taken first. Then the parent saved by shapeWord is moved back
  // into shapes_, which replaces the child, and the parent receives the child.
  std::shared_ptr<FloatShape> shape = shapes_.shape();
  auto child = shapes_.finish();
  shapes_ = std::move(groupShapes_.back());
  groupShapes_.pop_back();
  shapes_.addChild(std::move(child), std::move(shape));
}

void RtfReader::shapeWord(const Token& token) {
  const std::string_view w = token.word;
  if (w == "sn") {
    state().destination = Destination::ShapeName;
    shapes_.beginProperty();
  } else if (w == "sv") {
    state().destination = Destination::ShapeValue;
    shapes_.beginValue();
  } else if (w == "pict" && state().destination == Destination::ShapeValue && shapes_.readsPicture()) {
    beginPicture(true);
  } else if ((w == "shp" || w == "shpgrp") && state().destination == Destination::ShapeInstance &&
             shapes_.isGroup()) {
    // Past kMaxShapeGroups the child's whole group is skipped, and the parent stays current in
    // shapes_.
    if (groupShapes_.size() >= kMaxShapeGroups) {
      state().destination = Destination::Skip;
      return;
    }
    // The parent is moved out and shapes_ restarts for the child; endGroupShape undoes this when
    // the child's group closes.
    groupShapes_.push_back(std::move(shapes_));
    shapes_.begin(w == "shpgrp");
    state().destination = Destination::ShapeChild;
  } else if (w == "shptxt" && state().destination == Destination::ShapeInstance) {
    // Shape text gets its own builder at the end of builders_, and this group's state points at
    // it; closeGroup finishes and frees it when the group closes.
    builders_.push_back(std::make_unique<StoryBuilder>(shapes_.text()));
    state().story = builders_.size() - 1;
    state().destination = Destination::Text;
    // Paragraph and table state start fresh, so shape text does not inherit the surrounding
    // table's nesting.
    state().para = ParaFormat{};
    state().inTable = false;
    state().nesting = 0;
  } else {
    shapes_.word(w, token.param);
  }
}

void RtfReader::enterNote() {
  // Notes are read only from body text (story 0), up to kMaxNotes. A note inside a header, shape
  // text or another note is skipped whole.
  if (state().story != 0 || state().destination != Destination::Text || doc_.footnotes.size() >= kMaxNotes) {
    state().destination = Destination::Skip;
    return;
  }
  doc_.footnotes.emplace_back();
  // Records the index of the last section so far, or 0 when there is none.
  doc_.footnotes.back().section = doc_.sections.empty() ? 0 : doc_.sections.size() - 1;
  builders_.push_back(std::make_unique<StoryBuilder>(doc_.footnotes.back().blocks));
  state().story = builders_.size() - 1;
  // The note's number counts from 1, so the first footnote is 1; a noteMark inside the note reuses
  // it.
  state().note = static_cast<int>(doc_.footnotes.size());
  state().para = ParaFormat{};
  state().inTable = false;
  state().nesting = 0;
}

void RtfReader::noteMark() {
  if (state().destination != Destination::Text) return;
  CharFormat format = state().chr;
  format.field = FieldKind::NoteMark;
  // Outside a note, the mark refers to the next note to be created: with two footnotes so far it
  // gets 3.
  format.note = state().note > 0 ? state().note : static_cast<int>(doc_.footnotes.size()) + 1;
  // The mark is a run of the single character '#' with the NoteMark field kind and the note number
  // in its format.
  story().paragraph().runs.push_back(Run{format, "#", {}});
  story().noteText(true);
}

}  // namespace quillo::engine
