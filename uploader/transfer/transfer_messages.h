#pragma once
// The texts the download and the upload show, as Windows-1250 bytes.
#include <string_view>

namespace uploader {

inline constexpr std::string_view kChecksumNotFound = "Az ellen\xF6rz\xF5\xF6sszeg nem tal\xE1lhat\xF3";
inline constexpr std::string_view kChecksumMismatch =
    "Az ellen\xF6rz\xF5\xF6sszeg nem egyezik! Megpr\xF3"
    "b\xE1ljam a beolvas\xE1st?";
// Shown when the answer holds nothing to decode; no file is written then.
inline constexpr std::string_view kEmptyResponse =
    "\xDCres v\xE1lasz \xE9rkezett, a f\xE1jlok v\xE1ltozatlanok.";
// Closes an answer too long for a box: before, the answer's length in bytes, middle, the
// number of characters shown, after.
inline constexpr std::string_view kAnswerCutBefore = "A v\xE1lasz t\xFAl hossz\xFA (";
inline constexpr std::string_view kAnswerCutMiddle = " b\xE1jt), csak az els\xF5 ";
inline constexpr std::string_view kAnswerCutAfter = " karaktere l\xE1that\xF3.";
inline constexpr std::string_view kMissingVersFile = "Hi\xE1nyzik az N_VERS.TXT f\xE1jl!";

}  // namespace uploader
