#include "uploader/transfer/working_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/working_directory.h"

namespace uploader {
namespace {

using transfer_test::TemporaryWorkingDirectory;
using transfer_test::WriteBytes;

TEST(WorkingFilesTest, ExactMatchWins) {
  TemporaryWorkingDirectory directory;
  WriteBytes("N_VERS.TXT", "upper");
  WriteBytes("n_vers.txt", "lower");
  EXPECT_EQ(FindWorkingFile("n_vers.txt"), "n_vers.txt");
  EXPECT_EQ(FindWorkingFile("N_VERS.TXT"), "N_VERS.TXT");
  EXPECT_EQ(FindWorkingFile("N_Vers.txt"), "N_VERS.TXT");  // first in byte order
}

TEST(WorkingFilesTest, OtherCaseFoundAndUsedForWriting) {
  TemporaryWorkingDirectory directory;
  WriteBytes("N_TORZS.TXT", "x");
  EXPECT_EQ(FindWorkingFile("n_torzs.txt"), "N_TORZS.TXT");
  EXPECT_EQ(WorkingFileForWriting("n_torzs.txt"), "N_TORZS.TXT");
}

TEST(WorkingFilesTest, AbsentFileAndFoldersAreNotFound) {
  TemporaryWorkingDirectory directory;
  std::filesystem::create_directory("ENGSZAM.TXT");
  EXPECT_EQ(FindWorkingFile("engszam.txt"), std::nullopt);
  EXPECT_EQ(FindWorkingFile("n_csucs.txt"), std::nullopt);
  EXPECT_EQ(WorkingFileForWriting("n_csucs.txt"), "n_csucs.txt");
}

}  // namespace
}  // namespace uploader
