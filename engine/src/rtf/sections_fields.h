// What the reader makes of sections and fields once it has read them.
#pragma once

#include <string>
#include <string_view>

#include "document/document.h"

namespace quillo::engine {

// Completes the sections read: page set-up they do not give themselves from the
// document's, header and footer stories they have none of from the previous section; a
// section with no body (one \sect after another, or one at the end) goes.
void finishSections(Document& doc);

struct FieldInstruction {
  FieldKind kind = FieldKind::None;
  std::string link;        // the target of a HYPERLINK field
  char placeholder = '#';  // of a page-number field: its number format, as NumberFormat says
};

// PAGE, NUMPAGES, SECTIONPAGES and HYPERLINK "target", whatever switches follow; other
// fields show their stored result.
FieldInstruction parseFieldInstruction(std::string_view text);

}  // namespace quillo::engine
