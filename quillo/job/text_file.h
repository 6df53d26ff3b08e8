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
// A file that cannot be read (missing, no access, a directory, a FIFO or device) gives the
// message kReadErrorMessage + path + CR LF + description and the empty text.
std::string ReadTextFile(const std::filesystem::path& path, bool convert);

// Replaces the file by one holding text, exactly: no line break is added after it. The
// replacement is atomic; the new file has the old one's permissions with owner write added,
// so a read-only file is replaced too. A link under the name is replaced, never followed; a
// directory, FIFO or device is refused. Failures leave the old file as it was and give the
// message kWriteErrorMessage + path + CR LF + description.
void WriteTextFile(const std::filesystem::path& path, std::string_view text);

}  // namespace quillo
