#include "platform/files/display.h"

#include <cstdlib>
#include <string_view>

namespace quillo::platform {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// The first entry of a platform list such as "wayland;xcb", without its options.
std::string_view FirstPlatform(std::string_view platforms) {
  platforms = platforms.substr(0, platforms.find(';'));
  return platforms.substr(0, platforms.find(':'));
}

bool DrawsNowhere(std::string_view platform) { return platform == "offscreen" || platform == "minimal"; }

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
  return {std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY")};
}

bool HasDisplay(const DisplayEnvironment& environment, NamedPlatform namedPlatform) {
  const bool platformNamed = IsSet(environment.qpaPlatform);
  if (platformNamed && DrawsNowhere(FirstPlatform(environment.qpaPlatform))) return false;
  if (platformNamed && namedPlatform == NamedPlatform::Suffices) return true;
  return IsSet(environment.waylandDisplay) || IsSet(environment.x11Display);
}

}  // namespace quillo::platform
