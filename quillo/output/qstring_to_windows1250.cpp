#include "quillo/output/qstring_to_windows1250.h"

#include "platform/files/windows1250.h"

namespace quillo {

std::string QStringToWindows1250(const QString& text) {
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  for (const QChar character : text) {
    // A character beyond the basic plane is two halves and one "?".
    if (character.isLowSurrogate()) continue;
    result.push_back(character.isHighSurrogate() ? '?' : platform::UnicodeToWindows1250(character.unicode()));
  }
  return result;
}

}  // namespace quillo
