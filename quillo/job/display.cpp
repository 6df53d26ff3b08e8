#include "quillo/job/display.h"

#include "platform/files/display.h"

namespace quillo {

// A Qt platform named without a display does not count: quillo then runs offscreen and
// still prints, where a platform that cannot start would end the program.
bool HasDisplay() {
  return platform::HasDisplay(platform::CurrentDisplayEnvironment(), platform::NamedPlatform::NeedsADisplay);
}

}  // namespace quillo
