#pragma once
// What the user sees when an error reaches the end of the program unhandled.
#include <string>

#include "uploader/util/error.h"

namespace uploader {

// Windows-1250 message text: a fixed heading, the error's number, the file a file error
// concerns and the description.
std::string UnhandledErrorText(const Error& error);

}  // namespace uploader
