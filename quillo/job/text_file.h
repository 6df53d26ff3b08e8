// Whole text files, read and written byte for byte with no line-end translation.
// Failures are told to the user (ShowMessage) and never thrown: the job goes on.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillo {

// The message texts; the path and, after CR LF, the system's description follow.
inline constexpr std::string_view kReadErrorMessage = "Hiba f\xE1jl olvas\xE1sakor: ";
inline constexpr std::string_view kWriteErrorMessage = "Hiba f\xE1jl \xEDr\xE1sakor: ";

// The file's whole content, converted from code page 852 when convert is true.
// A file that cannot be read (missing, no access, a directory) gives the message
// kReadErrorMessage + path + CR LF + description and the empty text.
std::string ReadTextFile(const std::filesystem::path& path, bool convert);

// Replaces the file's content by text, exactly: no line break is added after it.
// A read-only file (the owner may not write) is given owner write permission first.
// Failures give the message kWriteErrorMessage + path + CR LF + description.
void WriteTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace quillo
