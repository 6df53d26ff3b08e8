#include "uploader/ui/display.h"

#include <cstdlib>

namespace uploader {
namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// The first entry of a platform list such as "wayland;xcb", without its options.
std::string_view FirstPlatform(std::string_view platforms) {
  platforms = platforms.substr(0, platforms.find(';'));
  return platforms.substr(0, platforms.find(':'));
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
  return {std::getenv("QT_QPA_PLATFORM"), std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY")};
}

bool HasDisplay(const DisplayEnvironment& environment) {
  if (IsSet(environment.qpaPlatform)) {
    const std::string_view platform = FirstPlatform(environment.qpaPlatform);
    return platform != "offscreen" && platform != "minimal";
  }
  return IsSet(environment.waylandDisplay) || IsSet(environment.x11Display);
}

}  // namespace uploader
