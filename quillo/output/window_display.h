// Whether the program can put a window in front of a user: the preview and the save
// dialog need one, and without one they must fail at once instead of waiting for ever.
#pragma once

namespace quillo {

// Raised where a window would be needed and none can be shown: like a component that
// cannot be created, the caller goes on without it.
inline constexpr int kNoDisplayError = 429;

// True when there is a display (HasDisplay), a QApplication, and a Qt platform that
// draws somewhere ("offscreen" and "minimal" draw nowhere).
bool CanShowWindows();

}  // namespace quillo
