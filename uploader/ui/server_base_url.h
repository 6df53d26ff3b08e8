#pragma once
// The server base URL that the download and the upload put their paths behind.
#include <string>
#include <string_view>

namespace uploader {

// Overrides the configured base URL when it lies in the working directory.
inline constexpr std::string_view kServerUrlFileName = "nevezes.url";

// The text of "nevezes.url" made into a base URL: every CR LF pair removed (a lone CR or LF
// stays), then leading and trailing blanks (spaces only), then one trailing "/".
std::string TrimServerBaseUrl(std::string_view fileText);

// The base URL from "nevezes.url" in the working directory (letter case ignored) when the
// file exists, else configuredDefault less one trailing "/". Throws Error when the file
// exists but cannot be read.
std::string ServerBaseUrl(std::string_view configuredDefault);

}  // namespace uploader
