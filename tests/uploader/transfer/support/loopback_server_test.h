#pragma once
// What a transfer test against real servers on loopback starts from: a working directory of its
// own holding fresh server data (users, races), no proxy from the environment, and the messages
// the uploader shows recorded. Parameterised tests add testing::WithParamInterface<T>.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/race_server_process.h"
#include "support/recording_messages.h"
#include "support/server_data.h"
#include "support/working_directory.h"

namespace transfer_test {

class LoopbackServerTest : public testing::Test {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    data_ = CreateServerData();
  }

  // The real race-server on this test's data; extraArguments as RaceServerProcess takes them.
  RaceServerProcess RaceServer(const std::vector<std::string>& extraArguments = {}) const {
    return RaceServerProcess(data_.folder, data_.usersFile, extraArguments);
  }

  TemporaryWorkingDirectory directory_;
  ServerData data_;
  RecordingMessages messages_;
};

}  // namespace transfer_test
