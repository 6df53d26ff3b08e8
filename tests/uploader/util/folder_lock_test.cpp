#include "uploader/util/folder_lock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "temp_dir.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

using namespace std::chrono_literals;

// Two locks of one folder exclude each other even inside one process (each opens the lock
// file anew), which stands here for a second program.
TEST(FolderLock, ASecondHolderIsRefusedWithTheLockFileUntilTheFirstLetsGo) {
  testing::TempDir folder;
  std::optional<FolderLock> first(std::in_place, folder.File(""));
  try {
    FolderLock second(folder.File(""), 50ms);
    ADD_FAILURE() << "two holders at once";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), EWOULDBLOCK);
    EXPECT_EQ(error.File(), folder.File(".uploader.lock"));
    EXPECT_EQ(
        error.Description(),
        "Resource temporarily unavailable (another program is still replacing the files of this folder)");
  }
  first.reset();
  EXPECT_NO_THROW(FolderLock(folder.File(""), 0ms));
}

TEST(FolderLock, LeavesAnEmptyLockFileForTheNextHolder) {
  testing::TempDir folder;
  { const FolderLock lock(folder.File("")); }
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.File(".uploader.lock")));
  EXPECT_EQ(testing::ReadBytes(folder.File(".uploader.lock")), "");
  EXPECT_NO_THROW(FolderLock(folder.File(""), 0ms));
}

}  // namespace
}  // namespace uploader
