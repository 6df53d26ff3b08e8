/*
 * Completes the sections the reader gathered and turns a field instruction into what the engine
 * renders. finishSections fills each section's unset page values from the document's page set-up
 * and inherits missing header and footer stories from the section before. It then drops sections
 * with no body blocks. parseFieldInstruction splits the instruction into words, quoted or
 * blank-separated, and recognizes the field by its first word in any case. For a page-number field
 * it also reads a \* format switch into a placeholder character.
 */
#include "rtf/sections_fields.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace quillo::engine {

void finishSections(Document& doc) {
  std::vector<Section>& sections = doc.sections;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    Section& sec = sections[i];
    const PageSetup& base = doc.page;
    PageSetup& page = sec.page;
    // A field keeps the section's own value only when its bit is set in sec.setup; otherwise it
    // takes the document's.
    const auto take = [&](int& field, int fallback, uint16_t bit) {
      if ((sec.setup & bit) == 0) field = fallback;
    };
    take(page.paperWidth, base.paperWidth, kSetPaperWidth);
    take(page.paperHeight, base.paperHeight, kSetPaperHeight);
    take(page.marginLeft, base.marginLeft, kSetMarginLeft);
    take(page.marginRight, base.marginRight, kSetMarginRight);
    take(page.marginTop, base.marginTop, kSetMarginTop);
    take(page.marginBottom, base.marginBottom, kSetMarginBottom);
    take(page.headerY, base.headerY, kSetHeaderY);
    take(page.footerY, base.footerY, kSetFooterY);
    if ((sec.setup & kSetLandscape) == 0) page.landscape = base.landscape;
    // The default tab width always comes from the document, whatever the section gave.
    page.defaultTab = base.defaultTab;
    // A story index below zero means the section gave none. Sections are visited in order, so the
    // previous one has already inherited its own, and a header carries on through any run of
    // sections that give none.
    if (i > 0)
      for (std::size_t k = 0; k < sec.stories.size(); ++k)
        if (sec.stories[k] < 0) sec.stories[k] = sections[i - 1].stories[k];
  }
  std::vector<Section> kept;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    // A section's body runs from its firstBlock to the next one's, or to the end of the body.
    // Example: firstBlocks 0, 3, 3 over 5 blocks keep the first (0 < 3) and the third (3 < 5), and
    // drop the second (3 < 3 fails).
    const std::size_t end = i + 1 < sections.size() ? sections[i + 1].firstBlock : doc.body.size();
    // When every section is empty, the last one is still kept.
    if (sections[i].firstBlock < end || (kept.empty() && i + 1 == sections.size()))
      kept.push_back(std::move(sections[i]));
  }
  // Starting the first kept section at block 0 leaves no leading body block outside every section.
  if (!kept.empty()) kept.front().firstBlock = 0;
  sections = std::move(kept);
}

namespace {

// The target after HYPERLINK: its first argument that is no switch; none for \l, which
// names a place in the document rather than a target a PDF viewer can open.
template <typename NextWord>
std::string hyperlinkTarget(std::string_view text, std::size_t& at, NextWord& word) {
  while (at < text.size()) {
    std::string argument = word();
    // An empty word, from the end of the text or an empty quoted string, ends the search with no
    // target.
    if (argument.empty()) break;
    if (argument[0] != '\\') return argument;
    if (argument == "\\l") break;
    // These switches take the following word as their argument, which is read and discarded; any
    // other switch is passed over alone.
    if (argument == "\\o" || argument == "\\t" || argument == "\\m") word();
  }
  return {};
}

}  // namespace

FieldInstruction parseFieldInstruction(std::string_view text) {
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
      ++at;
  };
  const auto word = [&] {
    skipBlanks();
    std::string out;
    // A quoted word runs to the next quote, or to the end when none closes it. The quotes are
    // dropped, and at moves past the closing one.
    if (at < text.size() && text[at] == '"') {
      const std::size_t close = text.find('"', at + 1);
      const std::size_t end = close == std::string_view::npos ? text.size() : close;
      out = text.substr(at + 1, end - at - 1);
      at = std::min(text.size(), end + 1);
      return out;
    }
    while (at < text.size() && text[at] != ' ' && text[at] != '\t' && text[at] != '\r' && text[at] != '\n')
      out.push_back(text[at++]);
    return out;
  };
  std::string name = word();
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  FieldInstruction out;
  if (name == "PAGE") {
    out.kind = FieldKind::Page;
  } else if (name == "NUMPAGES") {
    out.kind = FieldKind::NumPages;
  } else if (name == "SECTIONPAGES") {
    out.kind = FieldKind::SectionPages;
  } else if (name == "HYPERLINK") {
    // HYPERLINK leaves kind None, so the function returns just after taking the target and reads
    // no format.
    out.link = hyperlinkTarget(text, at, word);
  }
  if (out.kind == FieldKind::None) return out;
  // A format switch: \* ROMAN, \* roman, \* ALPHABETIC, \* alphabetic, \* Arabic.
  while (at < text.size()) {
    const std::string argument = word();
    if (argument.empty()) break;
    // Only \* takes a format; every other word is skipped one at a time, and a later \* overrides
    // an earlier one.
    if (argument != "\\*") continue;
    const std::string format = word();
    std::string upper = format;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The first letter's case picks the numerals: \* Roman and \* ROMAN give 'I', \* roman gives
    // 'i'. An unknown format leaves the placeholder '#'.
    const bool capital = !format.empty() && std::isupper(static_cast<unsigned char>(format[0]));
    if (upper == "ROMAN") {
      out.placeholder = capital ? 'I' : 'i';
    } else if (upper == "ALPHABETIC") {
      out.placeholder = capital ? 'A' : 'a';
    } else if (upper == "ARABIC") {
      out.placeholder = '1';
    }
  }
  return out;
}

}  // namespace quillo::engine
