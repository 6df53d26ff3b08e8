#pragma once
// The race-data protocol as the server speaks it. Download answer: base64 of body, separator
// (80 "*"), top, separator, and the MD5 of everything before it. Upload request: base64 of
// user LF password LF vers STARS LF vszam STARS LF kateg STARS followed by the MD5 of all that,
// STARS being 100 "*". Error answers begin with "Hiba:" and are Windows-1250 text.
#include <optional>
#include <string>
#include <string_view>

namespace race_server {

inline constexpr std::string_view kWrongCredentials = "Hiba: hib\xE1s felhaszn\xE1l\xF3n\xE9v vagy jelsz\xF3";
inline constexpr std::string_view kUnknownRace = "Hiba: ismeretlen verseny";
inline constexpr std::string_view kWrongChecksum = "Hiba: hib\xE1s ellen\xF5rz\xF5\xF6sszeg";
inline constexpr std::string_view kMalformedUpload = "Hiba: hib\xE1s adatcsomag";
inline constexpr std::string_view kStoreFailed = "Hiba: a ment\xE9s nem siker\xFClt";

// The download answer for a race. wrongChecksum spoils the digest (for tests of the question).
std::string DataSetAnswer(std::string_view body, std::string_view top, bool wrongChecksum);

struct UploadedRace {
  std::string userName;
  std::string password;
  std::string vers;
  std::string vszam;
  std::string kateg;
};

// Either the uploaded race or the "Hiba: ..." text to answer.
struct UploadParse {
  std::optional<UploadedRace> race;
  std::string error;
};

UploadParse ParseUploadBody(std::string_view requestBody);

}  // namespace race_server
