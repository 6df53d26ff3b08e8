#include "uploader/ui/command_line.h"

namespace uploader {

std::string JoinArguments(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  return joined;
}

bool HasMarker(std::string_view commandLine, std::string_view marker) {
  return commandLine.find(marker) != std::string_view::npos;
}

TransferMode TransferModeOf(std::string_view commandLine) {
  return HasMarker(commandLine, kUploadMarker) ? TransferMode::Upload : TransferMode::Download;
}

}  // namespace uploader
