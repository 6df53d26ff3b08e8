// The document's font table: item k (0-based here) is RTF font number k.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillo {

// One entry of the font table.
class RTFFont {
 public:
  const std::string& FontName() const { return m_FontName; }
  void FontName(std::string_view sName) { m_FontName = sName; }

 private:
  std::string m_FontName;
};

using RTFFontTable = std::vector<RTFFont>;

}  // namespace quillo
