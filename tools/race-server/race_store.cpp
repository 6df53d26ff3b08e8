#include "race_store.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace race_server {
namespace {

bool IsPlainNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool IsSafeRaceId(const std::string& raceId) {
  if (raceId.empty()) return false;
  for (char c : raceId)
    if (!IsPlainNameByte(c)) return false;
  return true;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return std::move(content).str();
}

bool WriteWhole(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace

std::string UploadFolderName(const std::string& userName) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string name;
  for (char c : userName) {
    if (IsPlainNameByte(c)) {
      name += c;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    name += '%';
    name += kHex[byte >> 4];
    name += kHex[byte & 15];
  }
  return name.empty() ? "%" : name;
}

std::optional<StoredRace> RaceStore::FindRace(const std::string& raceId) const {
  if (!IsSafeRaceId(raceId)) return std::nullopt;
  const std::filesystem::path race = std::filesystem::path(folder_) / "races" / raceId;
  std::optional<std::string> body = ReadWhole(race / "n_torzs.txt");
  std::optional<std::string> top = ReadWhole(race / "n_csucs.txt");
  if (!body || !top) return std::nullopt;
  return StoredRace{std::move(*body), std::move(*top)};
}

bool RaceStore::SaveUpload(const UploadedRace& race) const {
  const std::filesystem::path folder =
      std::filesystem::path(folder_) / "uploads" / UploadFolderName(race.userName);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  return WriteWhole(folder / "N_VERS.TXT", race.vers) && WriteWhole(folder / "N_VSZAM.TXT", race.vszam) &&
         WriteWhole(folder / "N_KATEG.TXT", race.kateg);
}

}  // namespace race_server
