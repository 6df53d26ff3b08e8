/*
 * Applies document-wide words to doc_ and its page setup, clamping lengths as they are stored. Any
 * word not recognized here goes on to noteNumberingWord, and its result becomes the return value.
 */
#include "rtf/reader.h"

namespace quillo::engine {

bool RtfReader::documentWord(std::string_view w, int p, bool has) {
  // page is a reference into doc_, so the page words write straight into the document's setup.
  PageSetup& page = doc_.page;
  // Toggle words with no parameter, or with a nonzero one, mean on: \landscape0 or \hyphauto0 turn
  // the setting off.
  if (w == "ansicpg")
    codePage_ = p;
  else if (w == "deff")
    doc_.defaultFont = p;
  else if (w == "deflang")
    doc_.language = p;
  else if (w == "hyphauto")
    doc_.hyphenate = !has || p != 0;
  else if (w == "htmautsp")
    doc_.collapseParagraphSpace = true;
  else if (w == "deftab")
    page.defaultTab = std::clamp(p, 0, kMaxLength);
  else if (w == "paperw")
    page.paperWidth = clampLength(p);
  else if (w == "paperh")
    page.paperHeight = clampLength(p);
  else if (w == "margl")
    page.marginLeft = clampLength(p);
  else if (w == "margr")
    page.marginRight = clampLength(p);
  else if (w == "margt")
    page.marginTop = clampLength(p);
  else if (w == "margb")
    page.marginBottom = clampLength(p);
  else if (w == "landscape")
    page.landscape = !has || p != 0;
  else if (w == "facingp")
    doc_.facingPages = true;
  else
    return noteNumberingWord(w, p, doc_, noteStarts_);
  return true;
}

}  // namespace quillo::engine
