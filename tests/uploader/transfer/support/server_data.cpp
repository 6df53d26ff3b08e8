#include "server_data.h"

#include "working_directory.h"

namespace transfer_test {

ServerData CreateServerData() {
  ServerData data;
  WriteBytes(data.folder + "/races/42/n_torzs.txt", kRaceBody);
  WriteBytes(data.folder + "/races/42/n_csucs.txt", kRaceTop);
  WriteBytes(data.usersFile, kUser + "\t" + kPassword + "\r\n" + kPlainUser + "\t" + kPlainPassword + "\n");
  return data;
}

}  // namespace transfer_test
