// Repeated searches for one fixed text in one buffer, from start positions that mostly
// move forward. Remembers the last hit and where the text is known to be absent, so
// that a reader asking again and again (one question per row, per cell or per line)
// does not scan the same stretch each time.
#pragma once

#include <cstddef>
#include <string_view>

namespace quillo {

class ForwardFinder {
 public:
  ForwardFinder(std::string_view text, std::string_view needle) : m_Text(text), m_Needle(needle) {}

  // Position of the first occurrence at or after `from`, or npos.
  size_t Find(size_t from) {
    if (from >= m_AbsentFrom) return std::string_view::npos;
    if (m_HitFrom <= from && from <= m_Hit) return m_Hit;
    const size_t hit = m_Text.find(m_Needle, from);
    if (hit == std::string_view::npos) {
      m_AbsentFrom = from;
    } else {
      m_HitFrom = from;
      m_Hit = hit;
    }
    return hit;
  }

 private:
  std::string_view m_Text;
  std::string_view m_Needle;
  size_t m_AbsentFrom = std::string_view::npos;
  size_t m_HitFrom = std::string_view::npos;
  size_t m_Hit = 0;
};

}  // namespace quillo
