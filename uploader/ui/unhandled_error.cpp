#include "uploader/ui/unhandled_error.h"

namespace uploader {

std::string UnhandledErrorText(const Error& error) {
  // "Váratlan hiba, a program leáll." / "Hibaszám: "
  std::string text =
      "V\xE1ratlan hiba, a program le\xE1ll.\r\nHibasz\xE1m: " + std::to_string(error.Number()) + "\r\n";
  // A file error names its file before the description, as every file message does.
  if (!error.File().empty()) text += error.File() + "\r\n";
  return text + error.Description();
}

}  // namespace uploader
