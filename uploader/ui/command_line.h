#pragma once
// The uploader's command line: the arguments joined by blanks into one text, searched for
// its markers with case-sensitive matching anywhere in that text.
#include <string>
#include <string_view>

namespace uploader {

// 1 upload, 2 download: the values the transfer code and the settings agree on.
enum class TransferMode { Upload = 1, Download = 2 };

inline constexpr std::string_view kDevelopmentMarker = "ENTW";
inline constexpr std::string_view kUploadMarker = "mode:upload";
inline constexpr std::string_view kDownloadMarker = "download:";

// argv[1] .. argv[argc - 1] joined by single blanks; empty without arguments.
std::string JoinArguments(int argc, const char* const* argv);

bool HasMarker(std::string_view commandLine, std::string_view marker);

// Upload exactly when the command line holds "mode:upload", else download.
TransferMode TransferModeOf(std::string_view commandLine);

}  // namespace uploader
