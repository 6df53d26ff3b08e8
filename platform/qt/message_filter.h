// Keeps Qt's known, harmless start-up chatter off standard error, so that scripts can
// treat any output there as a real problem.
#pragma once

namespace quillo::platform {

// Installs a Qt message handler that drops Qt's note about XDG_RUNTIME_DIR being unset
// and passes every other message on unchanged. Call once, before QGuiApplication.
void installMessageFilter();

}  // namespace quillo::platform
