#include "quillo/job/display.h"

#include <cstdlib>
#include <string_view>

namespace quillo {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool HasDisplay() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // Neither platform shows anything; "minimal" has no fonts for the engine either.
  if (platform != nullptr &&
      (std::string_view(platform) == "offscreen" || std::string_view(platform) == "minimal"))
    return false;
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY");
}

}  // namespace quillo
