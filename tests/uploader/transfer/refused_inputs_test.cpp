// Files the download and the upload read that are no regular files: each is refused at once
// with its name and the reason, where a FIFO used to hold the program and /dev/zero to fill
// its memory. Against the real race-server on loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "support/race_server_process.h"
#include "support/recording_messages.h"
#include "support/server_data.h"
#include "support/working_directory.h"
#include "uploader/transfer/race_download.h"
#include "uploader/transfer/race_upload.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

namespace fs = std::filesystem;
using namespace transfer_test;

enum class Kind { Fifo, LinkToDevZero, Folder };

struct InputCase {
  bool upload;
  std::string name;
  Kind kind;
  int number;
  std::string description;
};

void PrintTo(const InputCase& c, std::ostream* os) {
  *os << c.name
      << (c.kind == Kind::Fifo     ? " fifo"
          : c.kind == Kind::Folder ? " folder"
                                   : " link to /dev/zero");
}

void MakeEntry(const std::string& name, Kind kind) {
  fs::remove(name);
  if (kind == Kind::Fifo) {
    ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
  }
  if (kind == Kind::LinkToDevZero) fs::create_symlink("/dev/zero", name);
  if (kind == Kind::Folder) fs::create_directory(name);
}

class RefusedInputTest : public testing::TestWithParam<InputCase> {
 protected:
  void SetUp() override {
    ClearProxyEnvironment();
    data_ = CreateServerData();
    WriteBytes("N_VERS.TXT", "Verseny\r\n");
    WriteBytes("N_VSZAM.TXT", "1\r\n");
    WriteBytes("N_KATEG.TXT", "N\r\n");
  }

  TemporaryWorkingDirectory directory_;
  ServerData data_;
  RecordingMessages messages_;
};

TEST_P(RefusedInputTest, EndsWithTheNameAndTheReasonAndWritesAndSendsNothing) {
  const InputCase& c = GetParam();
  RaceServerProcess server(data_.folder, data_.usersFile, {"--log", data_.logFile});
  MakeEntry(c.name, c.kind);
  try {
    if (c.upload)
      UploadRace(kUser, kPassword, server.BaseUrl());
    else
      DownloadRace(kUser, kPassword, "download:42", server.BaseUrl());
    FAIL() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), c.number);
    EXPECT_EQ(error.File(), c.name);
    EXPECT_EQ(error.Description(), c.description);
  }
  EXPECT_FALSE(fs::exists(data_.logFile));
  for (const char* written : {"n_teljes.txt", "n_torzs.txt", "n_csucs.txt", "md5base.txt", "md5.txt"})
    EXPECT_FALSE(fs::exists(written)) << written;
  EXPECT_TRUE(messages_.shown.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RefusedInputTest,
    testing::Values(InputCase{false, "downloadstream.txt", Kind::Fifo, EINVAL, "Not a regular file"},
                    InputCase{false, "engszam.txt", Kind::LinkToDevZero, EINVAL, "Not a regular file"},
                    InputCase{true, "N_VERS.TXT", Kind::Fifo, EINVAL, "Not a regular file"},
                    InputCase{true, "N_VSZAM.TXT", Kind::LinkToDevZero, EINVAL, "Not a regular file"},
                    // A folder is passed over by the lookup and then read under the name itself.
                    InputCase{true, "N_KATEG.TXT", Kind::Folder, EISDIR, "Is a directory"}));

}  // namespace
}  // namespace uploader
