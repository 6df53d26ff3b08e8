// Footnotes and endnotes as the reader finds them: the document's numbering words, and the
// numbers and places the notes take once the whole text is read.
#pragma once

#include <string_view>

#include "document/document.h"

namespace quillo::engine {

// Where each kind's numbers start (\ftnstart, \aftnstart).
struct NoteStarts {
  int footnote = 1;
  int endnote = 1;
  bool footnotesRestart = false;  // \ftnrestart: with each section
  bool endnotesRestart = false;
  bool endnotesBySection = false;  // \aendnotes: after each section's text, not the document's
};

// \ftnnar ... \aftnnrlc, \ftnstart, \aftnstart, \ftnrestart, \ftnrstcont, \ftntj, \ftnbj,
// \aendnotes, \aenddoc; false for any other word.
bool noteNumberingWord(std::string_view w, int param, Document& doc, NoteStarts& starts);

// Numbers the notes, each kind in its own sequence, and moves the endnotes' text after
// the body's last paragraph.
void finishNotes(Document& doc, const NoteStarts& starts);

}  // namespace quillo::engine
