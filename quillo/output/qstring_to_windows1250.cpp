#include "quillo/output/qstring_to_windows1250.h"

#include <map>

#include "quillo/job/windows1250.h"

namespace quillo {

namespace {

// The inverse of the code page table; the bytes it leaves undefined map nowhere.
const std::map<char16_t, char>& BytesByCharacter() {
  static const std::map<char16_t, char> table = [] {
    std::map<char16_t, char> bytes;
    for (int byte = 0; byte < 256; ++byte) {
      const char16_t character = Windows1250ToUnicode(static_cast<unsigned char>(byte));
      if (character != u'\uFFFD') bytes.emplace(character, static_cast<char>(byte));
    }
    return bytes;
  }();
  return table;
}

}  // namespace

std::string QStringToWindows1250(const QString& text) {
  const auto& bytes = BytesByCharacter();
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar character : text) {
    // A character beyond the basic plane is two halves and one "?".
    if (character.isLowSurrogate()) continue;
    const auto found = bytes.find(character.unicode());
    result.push_back(found != bytes.end() ? found->second : '?');
  }
  return result;
}

}  // namespace quillo
