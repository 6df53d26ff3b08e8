// Whether message boxes can be shown as windows.
#pragma once

namespace quillo {

// False when QT_QPA_PLATFORM names "offscreen" or "minimal" (options and further platforms
// after it aside; "minimal" has no fonts for the engine either) or neither DISPLAY nor
// WAYLAND_DISPLAY is set; then every message goes to standard error and nothing waits for a
// user.
bool HasDisplay();

}  // namespace quillo
