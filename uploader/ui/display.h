#pragma once
// Whether the window can be shown at all. The uploader is nothing without its window, and a
// window on a platform nobody sees would wait for a click forever.
#include <string_view>

#include "platform/files/display.h"

namespace uploader {

// Printed on standard error (UTF-8) when there is no display.
inline constexpr std::string_view kNoDisplayMessage =
    "uploader: nincs grafikus megjelen\xC3\xADt\xC5\x91 (DISPLAY vagy WAYLAND_DISPLAY), "
    "az ablak nem nyithat\xC3\xB3 meg.";

using quillo::platform::CurrentDisplayEnvironment;
using quillo::platform::DisplayEnvironment;

// A chosen Qt platform counts unless it draws nowhere (offscreen, minimal); otherwise a
// Wayland or X11 display must be named.
bool HasDisplay(const DisplayEnvironment& environment);

}  // namespace uploader
