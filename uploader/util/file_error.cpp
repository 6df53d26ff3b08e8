#include "uploader/util/file_error.h"

#include <system_error>

namespace uploader {

Error FileError(int errnoValue) {
  // generic_category uses the thread-safe strerror_r and gives the same text as strerror.
  return Error(errnoValue, std::generic_category().message(errnoValue));
}

Error FileError(const quillo::platform::FileFailure& failure) {
  return Error(failure.number, failure.description, failure.path.string());
}

}  // namespace uploader
