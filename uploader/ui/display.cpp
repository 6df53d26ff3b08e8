#include "uploader/ui/display.h"

namespace uploader {

// A platform named on its own counts: it may draw without X11 or Wayland (eglfs, vnc), and
// one that cannot start ends in main's plain no-display report.
bool HasDisplay(const DisplayEnvironment& environment) {
  return quillo::platform::HasDisplay(environment, quillo::platform::NamedPlatform::Suffices);
}

}  // namespace uploader
