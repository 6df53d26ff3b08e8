// Where table blocks open ("[TABLE") and close ("[/TABLE") in one markup buffer, with
// every opening paired to its closing once, up front. The readers of the document,
// tables, rows and cells work on views into that buffer and ask this index instead of
// counting depth again over the rest of the text for every row and cell.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillo {

class ForwardFinder;

// An occurrence of "TABLE" is an opening when "[" stands right before it and a closing
// when "[/" does, both inside the text being searched; any other occurrence, also one
// too near the start of that text to have those characters before it, is plain text.
class TableTagIndex {
 public:
  explicit TableTagIndex(std::string_view buffer);

  // `text` must lie inside the indexed buffer. Returns the position in `text` of the
  // "[/" of the closing that ends a table whose body starts at `from` (depth 1 there),
  // or npos when that table does not close inside `text`.
  size_t FindTableEnd(std::string_view text, size_t from) const;

  // The first end tag (found by `endTag`, a finder over `text`) at or after `from` that
  // is not inside a nested table: every nested table that closes inside `text` is
  // skipped. A nested table that does not close inside `text` does not move the end:
  // then the first end tag after the last skipped table counts. npos when none.
  size_t FindBlockEnd(std::string_view text, size_t from, ForwardFinder& endTag) const;

 private:
  struct Tag {
    size_t position;  // of the "[" in the buffer
    size_t match;     // index of the paired tag, npos when unpaired
    bool closing;
  };

  size_t FirstTagAtOrAfter(size_t position) const;
  size_t Offset(std::string_view text) const;
  static size_t TagEnd(const Tag& tag);

  std::string_view m_Buffer;
  std::vector<Tag> m_Tags;
};

}  // namespace quillo
