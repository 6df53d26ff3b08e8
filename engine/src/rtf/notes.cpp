/*
 * Reads the document's footnote and endnote numbering words into the Document and a NoteStarts
 * while the text is read. finishNotes then runs once, numbering every note in doc.footnotes order
 * and moving endnote text into the body according to each note's section.
 */
#include "rtf/notes.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace quillo::engine {
// The prefix "aftn" marks an endnote word and "ftn" a footnote word; the rest picks the setting,
// so "aftnnrlc" sets the endnote format to lower Roman.
bool noteNumberingWord(std::string_view w, int param, Document& doc, NoteStarts& starts) {
  static constexpr std::pair<std::string_view, NumberFormat> kFormats[] = {
      {"nar", NumberFormat::Decimal},      {"nalc", NumberFormat::LowerLetter},
      {"nauc", NumberFormat::UpperLetter}, {"nrlc", NumberFormat::LowerRoman},
      {"nruc", NumberFormat::UpperRoman},  {"nchi", NumberFormat::Chicago},
  };
  if (w == "aendnotes" || w == "aenddoc") {
    starts.endnotesBySection = w == "aendnotes";
    return true;
  }
  const bool endnote = w.starts_with("aftn");
  if (!endnote && !w.starts_with("ftn")) return false;
  const std::string_view rest = w.substr(endnote ? 4 : 3);
  for (const auto& [name, format] : kFormats) {
    if (rest != name) continue;
    (endnote ? doc.endnoteFormat : doc.footnoteFormat) = format;
    return true;
  }
  if (rest == "start") {
    (endnote ? starts.endnote : starts.footnote) = std::clamp(param, 0, 0x7FFF);
    return true;
  }
  if (rest == "restart" || rest == "rstcont") {
    (endnote ? starts.endnotesRestart : starts.footnotesRestart) = rest == "restart";
    return true;
  }
  // Only footnotes take a position: "aftntj" falls through and is refused.
  if (!endnote && (rest == "tj" || rest == "bj")) {
    doc.footnotesBelowText = rest == "tj";
    return true;
  }
  return false;
}

void finishNotes(Document& doc, const NoteStarts& starts) {
  // A counter restarts when a note's section differs from that of the previous note of its kind,
  // so the first section needs no special case.
  int footnote = starts.footnote, endnote = starts.endnote;
  std::size_t footnoteSection = 0, endnoteSection = 0;
  // There is at least one bucket even with no sections; endnotes not placed by section, or of a
  // section past the last, go to the last bucket.
  std::vector<std::vector<Block>> endnotes(std::max<std::size_t>(1, doc.sections.size()));
  for (Footnote& note : doc.footnotes) {
    if (!note.endnote && starts.footnotesRestart && note.section != footnoteSection)
      footnote = starts.footnote;
    if (note.endnote && starts.endnotesRestart && note.section != endnoteSection) endnote = starts.endnote;
    (note.endnote ? endnoteSection : footnoteSection) = note.section;
    note.number = note.endnote ? endnote++ : footnote++;
    if (!note.endnote) continue;
    std::vector<Block>& into =
        starts.endnotesBySection ? endnotes[std::min(note.section, endnotes.size() - 1)] : endnotes.back();
    std::move(note.blocks.begin(), note.blocks.end(), std::back_inserter(into));
    note.blocks.clear();
  }
  // Each section's endnotes after its last block, the later sections moved on by them.
  std::size_t added = 0;
  // `added` counts the blocks inserted so far and shifts later section starts and insertion points
  // by them: with sections at 0 and 5 and two endnotes in section 0, they go in at 5 and section 1
  // then starts at 7.
  for (std::size_t s = 0; s < endnotes.size(); ++s) {
    if (s < doc.sections.size()) doc.sections[s].firstBlock += added;
    if (endnotes[s].empty()) continue;
    const std::size_t end =
        s + 1 < doc.sections.size() ? doc.sections[s + 1].firstBlock + added : doc.body.size();
    doc.endnotesAt.push_back(end);
    doc.body.insert(doc.body.begin() + static_cast<std::ptrdiff_t>(end),
                    std::make_move_iterator(endnotes[s].begin()), std::make_move_iterator(endnotes[s].end()));
    added += endnotes[s].size();
  }
}

}  // namespace quillo::engine
