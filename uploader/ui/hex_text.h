#pragma once
// Bytes as hex text, for settings values that may hold any byte (NUL and controls included)
// yet must stay a plain, printable string in the settings file.
#include <optional>
#include <string>
#include <string_view>

namespace uploader {

// Two upper-case hex digits per byte; empty for empty bytes.
std::string ToHex(std::string_view bytes);

// The bytes of hex (either letter case); nothing when its length is odd or a character is
// not a hex digit.
std::optional<std::string> FromHex(std::string_view hex);

}  // namespace uploader
