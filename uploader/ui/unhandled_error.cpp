#include "uploader/ui/unhandled_error.h"

namespace uploader {

std::string UnhandledErrorText(const Error& error) {
  // "Váratlan hiba, a program leáll." / "Hibaszám: "
  return "V\xE1ratlan hiba, a program le\xE1ll.\r\nHibasz\xE1m: " + std::to_string(error.Number()) + "\r\n" +
         error.Description();
}

}  // namespace uploader
