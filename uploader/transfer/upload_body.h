#pragma once
// The upload payload: user name, password and the three race files in one text, its MD5
// checksum appended, base64-encoded.
#include <string>
#include <string_view>

namespace uploader {

inline constexpr std::size_t kStarRunLength = 100;

// The payload text P: user LF password LF vers STARS LF vszam STARS LF kateg STARS, where STARS is
// 100 "*", with every byte of code 26 removed.
std::string BuildPayload(std::string_view userName, std::string_view password, std::string_view vers,
                         std::string_view vszam, std::string_view kateg);

// Reads "N_VERS.TXT", "N_VSZAM.TXT" and "N_KATEG.TXT" from the working directory (any letter
// case), writes "md5base.txt" (P, readable by its owner only) and "md5.txt" (its checksum) as
// one set and returns the request body.
// Without "N_VERS.TXT" it shows a message and returns an empty text, writing nothing. Throws
// uploader::Error when another file cannot be read or written.
std::string BuildUploadBody(const std::string& userName, const std::string& password);

}  // namespace uploader
