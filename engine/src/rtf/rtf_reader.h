// Reading an RTF text into the document model.
#pragma once

#include <string_view>

#include "document/document.h"

namespace quillo::engine {

// Reads a whole RTF text. Never fails: unbalanced groups, unknown control words and
// malformed escapes are read as far as they make sense; table nesting deeper than
// kMaxTableNesting is folded into the deepest level.
Document readRtf(std::string_view rtf);

}  // namespace quillo::engine
