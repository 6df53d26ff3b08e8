#pragma once
// The server's data folder:
//   races/<rid>/n_torzs.txt, races/<rid>/n_csucs.txt   the body and top served for race <rid>
//   uploads/<user>/N_VERS.TXT, N_VSZAM.TXT, N_KATEG.TXT  the last upload of each user
// <rid> must be letters, digits, "_" or "-"; <user> is the user name with every other byte
// written as "%" and two hex digits (see UploadFolderName).
#include <optional>
#include <string>
#include <utility>

#include "protocol.h"

namespace race_server {

struct StoredRace {
  std::string body;
  std::string top;
};

std::string UploadFolderName(const std::string& userName);

class RaceStore {
 public:
  explicit RaceStore(std::string folder) : folder_(std::move(folder)) {}
  std::optional<StoredRace> FindRace(const std::string& raceId) const;
  bool SaveUpload(const UploadedRace& race) const;

 private:
  std::string folder_;
};

}  // namespace race_server
