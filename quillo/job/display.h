// Whether message boxes can be shown as windows.
#pragma once

namespace quillo {

// False when QT_QPA_PLATFORM is "offscreen" or "minimal" or neither DISPLAY nor
// WAYLAND_DISPLAY is set; then every message goes to standard error and nothing waits
// for a user.
bool HasDisplay();

}  // namespace quillo
