// Whether anything a program shows can reach a person: decided from the environment, before
// Qt starts, so that a program without a display never waits for a click.
#pragma once

namespace quillo::platform {

// The variables that decide it; null or empty means unset.
struct DisplayEnvironment {
  const char* qpaPlatform;     // QT_QPA_PLATFORM
  const char* waylandDisplay;  // WAYLAND_DISPLAY
  const char* x11Display;      // DISPLAY
};

DisplayEnvironment CurrentDisplayEnvironment();

// What a Qt platform named in QT_QPA_PLATFORM (other than one that draws nowhere) is worth
// without DISPLAY or WAYLAND_DISPLAY.
enum class NamedPlatform {
  NeedsADisplay,  // the program still needs a Wayland or X11 display named
  Suffices,       // the platform itself shows the windows (eglfs, linuxfb, vnc ...)
};

// False when the first platform of QT_QPA_PLATFORM, without its options, is "offscreen" or
// "minimal" (they draw nowhere); otherwise true when a Wayland or X11 display is named, or
// when a platform is named and namedPlatform is Suffices.
bool HasDisplay(const DisplayEnvironment& environment, NamedPlatform namedPlatform);

}  // namespace quillo::platform
