#pragma once
// A data folder and users file for race-server, inside the current directory's "server"
// subfolder (the client never looks into subfolders).
#include <string>

namespace transfer_test {

inline const std::string kUser =
    "anna kov\xE1"
    "cs";                                             // a blank and a Windows-1250 byte
inline const std::string kPassword = "t\xEDtok&j=1";  // query characters that need encoding
inline const std::string kPlainUser = "bela";
inline const std::string kPlainPassword = "secret";
inline const std::string kRaceBody =
    "Kov\xE1"
    "cs P\xE9ter\t1:02:03\r\nSzab\xF3 \xC1gnes\t1:04:05\r\n";
inline const std::string kRaceTop = "\xD5szi fut\xE1s\r\n";

struct ServerData {
  std::string folder = "server/data";
  std::string usersFile = "server/users.txt";
  std::string logFile = "server/requests.log";
};

// Creates race 42 with kRaceBody and kRaceTop, and the accounts kUser and kPlainUser.
ServerData CreateServerData();

}  // namespace transfer_test
