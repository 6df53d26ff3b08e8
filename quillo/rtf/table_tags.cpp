#include "quillo/rtf/table_tags.h"

#include <algorithm>

#include "quillo/rtf/forward_finder.h"

namespace quillo {

namespace {
constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kTableWord = "TABLE";
}  // namespace

TableTagIndex::TableTagIndex(std::string_view buffer) : m_Buffer(buffer) {
  std::vector<size_t> open;  // indices of unpaired openings
  for (size_t at = buffer.find(kTableWord); at != npos; at = buffer.find(kTableWord, at + 1)) {
    if (at >= 2 && buffer[at - 2] == '[' && buffer[at - 1] == '/') {
      size_t match = npos;
      if (!open.empty()) {
        match = open.back();
        open.pop_back();
        m_Tags[match].match = m_Tags.size();
      }
      m_Tags.push_back({at - 2, match, true});
    } else if (at >= 1 && buffer[at - 1] == '[') {
      open.push_back(m_Tags.size());
      m_Tags.push_back({at - 1, npos, false});
    }
  }
}

size_t TableTagIndex::Offset(std::string_view text) const {
  return static_cast<size_t>(text.data() - m_Buffer.data());
}

size_t TableTagIndex::TagEnd(const Tag& tag) { return tag.position + (tag.closing ? 7 : 6); }

size_t TableTagIndex::FirstTagAtOrAfter(size_t position) const {
  const auto it = std::lower_bound(m_Tags.begin(), m_Tags.end(), position,
                                   [](const Tag& tag, size_t p) { return tag.position < p; });
  return static_cast<size_t>(it - m_Tags.begin());
}

size_t TableTagIndex::FindTableEnd(std::string_view text, size_t from) const {
  const size_t offset = Offset(text);
  const size_t end = offset + text.size();
  size_t i = FirstTagAtOrAfter(offset + from);
  while (i < m_Tags.size() && TagEnd(m_Tags[i]) <= end) {
    const Tag& tag = m_Tags[i];
    if (tag.closing) return tag.position - offset;
    // A nested table: skip to its closing, which must lie inside `text` too.
    if (tag.match == npos || TagEnd(m_Tags[tag.match]) > end) return npos;
    i = tag.match + 1;
  }
  return npos;
}

size_t TableTagIndex::FindBlockEnd(std::string_view text, size_t from, ForwardFinder& endTag) const {
  const size_t offset = Offset(text);
  const size_t end = offset + text.size();
  size_t blockEnd = endTag.Find(from);
  size_t i = FirstTagAtOrAfter(offset + from);
  while (blockEnd != npos) {
    // A closing with no opening before it in this block is ignored.
    while (i < m_Tags.size() && m_Tags[i].closing && m_Tags[i].position < offset + blockEnd) ++i;
    if (i >= m_Tags.size() || m_Tags[i].position >= offset + blockEnd) return blockEnd;
    const Tag& opening = m_Tags[i];
    if (opening.match == npos || TagEnd(m_Tags[opening.match]) > end) return blockEnd;
    blockEnd = endTag.Find(TagEnd(m_Tags[opening.match]) - offset);
    i = opening.match + 1;
  }
  return npos;
}

}  // namespace quillo
