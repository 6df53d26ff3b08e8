/*
 * Handles fields, footnote marks and page-number words. \field gives the group a number from
 * fieldCount_, and the instruction text gathered into instruction_ is parsed when \fldrslt
 * arrives. The parsed result then either puts the group into a placeholder field destination or
 * attaches a link index to the character format. A group's own number must equal fieldCount_ for
 * its instruction and result to be used.
 */
#include "rtf/reader.h"

namespace quillo::engine {

void RtfReader::placeholder(const CharFormat& format, char c) {
  Paragraph& para = story().paragraph();
  para.runs.push_back(Run{format, std::string(1, c), {}});
  story().noteText(true);
  // The comparison orders FieldKind values, so pageFields holds the largest kind placed so far.
  if (format.field > doc_.pageFields) doc_.pageFields = format.field;
}

bool RtfReader::fieldWord(std::string_view w) {
  if (w == "field") {
    // Fields outside body text get no number, so their \fldrslt is ignored.
    if (state().destination != Destination::Text) return true;
    state().field = ++fieldCount_;
    instruction_.clear();
  } else if (w == "fldrslt") {
    if (state().destination == Destination::Text && state().field == fieldCount_ && fieldCount_ > 0)
      fieldResult();
  } else if (w == "chftn") {
    noteMark();
  } else if (w == "ftnalt") {
    // state().note is 1-based; 0 means the group is not inside a note.
    if (state().note > 0) doc_.footnotes[static_cast<std::size_t>(state().note) - 1].endnote = true;
  } else if (w == "chpgn") {
    if (state().destination == Destination::Text) {
      CharFormat format = state().chr;
      format.field = FieldKind::Page;
      placeholder(format, '#');
    }
  } else {
    return false;
  }
  return true;
}

void RtfReader::fieldInstruction() {
  // An instruction that belongs to an older field than the latest one is skipped rather than
  // collected.
  const bool own = state().field == fieldCount_ && fieldCount_ > 0;
  state().destination = own ? Destination::FieldInstruction : Destination::Skip;
}

void RtfReader::fieldResult() {
  const FieldInstruction instruction = parseFieldInstruction(instruction_);
  if (instruction.kind != FieldKind::None) {
    state().destination = Destination::PageFieldResult;
    state().chr.field = instruction.kind;
    placeholder_ = instruction.placeholder;
    fieldShown_ = false;
  } else if (!instruction.link.empty() && doc_.links.size() < kMaxLinks) {
    doc_.links.push_back(instruction.link);
    state().chr.link = static_cast<int>(doc_.links.size());
  }
}

}  // namespace quillo::engine
