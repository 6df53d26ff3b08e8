#pragma once
// The server's own base64 (RFC 4648, padded), kept apart from the uploader's so that the server
// checks the client independently.
#include <optional>
#include <string>
#include <string_view>

namespace race_server {

std::string EncodeBase64(std::string_view bytes);

// Strict: the length must be a multiple of 4 and only alphabet bytes and final padding may occur.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace race_server
