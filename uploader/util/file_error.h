#pragma once
// Private to the helpers: the Error that a failed file call raises.
#include "uploader/util/error.h"

namespace uploader {

// Error carrying errnoValue and the system's description of it.
Error FileError(int errnoValue);

}  // namespace uploader
