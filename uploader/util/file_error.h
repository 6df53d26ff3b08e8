#pragma once
// Private to the helpers: the Error that a failed file call raises.
#include "platform/files/file_failure.h"
#include "uploader/util/error.h"

namespace uploader {

// Error carrying errnoValue and the system's description of it.
Error FileError(int errnoValue);

// Error carrying the failure's number and description and the file it concerns.
Error FileError(const quillo::platform::FileFailure& failure);

}  // namespace uploader
