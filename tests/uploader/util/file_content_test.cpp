#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "temp_dir.h"
#include "uploader/util/error.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

class FileContent : public ::testing::Test {
 protected:
  testing::TempDir dir_;
};

mode_t PermissionsOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST_F(FileContent, ReadsEveryByteUnchanged) {
  const std::string path = dir_.File("n_teljes.txt");
  const std::string bytes = testing::AllByteValues() + "line\r\nline\n\x1A";
  testing::WriteBytes(path, bytes);
  EXPECT_EQ(ReadFileContent(path, false), bytes);
}

TEST_F(FileContent, ReadsAnEmptyFile) {
  const std::string path = dir_.File("empty.txt");
  testing::WriteBytes(path, "");
  EXPECT_EQ(ReadFileContent(path, false), "");
}

TEST_F(FileContent, ReadsAFileLargerThanOneReadCall) {
  const std::string path = dir_.File("large.txt");
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7);
  testing::WriteBytes(path, bytes);
  EXPECT_EQ(ReadFileContent(path, false), bytes);
}

TEST_F(FileContent, WritesExactlyTheTextWithNoLineEndAdded) {
  const std::string path = dir_.File("md5base.txt");
  const std::string bytes = testing::AllByteValues();
  WriteFileContent(path, bytes, false);
  EXPECT_EQ(testing::ReadBytes(path), bytes);
}

TEST_F(FileContent, WriteReplacesLongerContent) {
  const std::string path = dir_.File("n_torzs.txt");
  testing::WriteBytes(path, "a much longer old content");
  WriteFileContent(path, "new", false);
  EXPECT_EQ(testing::ReadBytes(path), "new");
}

TEST_F(FileContent, ScrambledWriteAndUnscrambledReadRoundTrip) {
  const std::string path = dir_.File("secret.txt");
  WriteFileContent(path, "proxy-jelsz\xF3", true);
  std::string expectedOnDisk = "proxy-jelsz\xF3";
  XorScramble(expectedOnDisk, kDefaultScrambleKey);
  EXPECT_EQ(testing::ReadBytes(path), expectedOnDisk);
  EXPECT_EQ(ReadFileContent(path, true), "proxy-jelsz\xF3");
  EXPECT_EQ(ReadFileContent(path, false), expectedOnDisk);
}

TEST_F(FileContent, ScrambleUsesTheGivenKey) {
  const std::string path = dir_.File("secret.txt");
  WriteFileContent(path, "abc", true, "k");
  EXPECT_EQ(testing::ReadBytes(path), "\x0a\x09\x08");
  EXPECT_EQ(ReadFileContent(path, true, "k"), "abc");
}

TEST_F(FileContent, WriteOverReadOnlyFileReplacesItAndGivesOwnerWriteBack) {
  const std::string path = dir_.File("md5.txt");
  testing::WriteBytes(path, "old checksum");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  WriteFileContent(path, "0123456789ABCDEF0123456789ABCDEF", false);
  EXPECT_EQ(testing::ReadBytes(path), "0123456789ABCDEF0123456789ABCDEF");
  EXPECT_EQ(PermissionsOf(path), 0644u);
}

TEST_F(FileContent, WriteLeavesPermissionsOfAWritableFileAlone) {
  const std::string path = dir_.File("n_csucs.txt");
  testing::WriteBytes(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
  WriteFileContent(path, "new", false);
  EXPECT_EQ(PermissionsOf(path), 0600u);
}

TEST_F(FileContent, ReadOfMissingFileRaisesErrorWithErrnoAndDescription) {
  try {
    ReadFileContent(dir_.File("engszam.txt"), false);
    FAIL() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), ENOENT);
    EXPECT_EQ(error.Description(), "No such file or directory");
  }
}

TEST_F(FileContent, ReadOfADirectoryRaisesError) {
  try {
    ReadFileContent(dir_.File(""), false);
    FAIL() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), EISDIR);
    EXPECT_EQ(error.Description(), "Is a directory");
  }
}

TEST_F(FileContent, WriteIntoMissingFolderRaisesError) {
  try {
    WriteFileContent(dir_.File("missing/md5.txt"), "x", false);
    FAIL() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), ENOENT);
    EXPECT_EQ(error.Description(), "No such file or directory");
  }
}

}  // namespace
}  // namespace uploader
