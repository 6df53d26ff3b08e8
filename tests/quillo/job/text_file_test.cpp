#include "quillo/job/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "test_support.h"

namespace quillo {
namespace {

using test::ReadBytes;
using test::RecordedMessages;
using test::TempDir;
using test::WriteBytes;

const std::string kReadError = "Hiba f\xE1jl olvas\xE1sakor: ";
const std::string kWriteError = "Hiba f\xE1jl \xEDr\xE1sakor: ";

TEST(ReadTextFile, EmptyFileGivesEmptyTextWithOrWithoutConversion) {
  TempDir dir;
  WriteBytes(dir / "print.txt", "");
  RecordedMessages messages;
  EXPECT_EQ(ReadTextFile(dir / "print.txt", false), "");
  EXPECT_EQ(ReadTextFile(dir / "print.txt", true), "");
  EXPECT_TRUE(messages.texts.empty());
}

TEST(ReadTextFile, ReadsEveryByteAndConvertsOnlyWhenAsked) {
  TempDir dir;
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  bytes += "\r\n\x82\x8B";
  WriteBytes(dir / "print.txt", bytes);
  EXPECT_EQ(ReadTextFile(dir / "print.txt", false), bytes);
  const std::string converted = ReadTextFile(dir / "print.txt", true);
  ASSERT_EQ(converted.size(), bytes.size());
  EXPECT_EQ(converted.substr(256), "\r\n\xE9\xF5");
}

TEST(ReadTextFile, MissingFileShowsMessageAndGivesEmptyText) {
  TempDir dir;
  RecordedMessages messages;
  const std::filesystem::path path = dir / "print.txt";
  EXPECT_EQ(ReadTextFile(path, true), "");
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], kReadError + path.string() + "\r\nNo such file or directory");
  EXPECT_FALSE(std::filesystem::exists(path));  // reading never creates it
}

TEST(ReadTextFile, DirectoryIsAReadError) {
  TempDir dir;
  RecordedMessages messages;
  EXPECT_EQ(ReadTextFile(dir.Path(), false), "");
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], kReadError + dir.Path().string() + "\r\nIs a directory");
}

TEST(WriteTextFile, WritesTheTextExactlyWithNoLineBreakAdded) {
  TempDir dir;
  WriteBytes(dir / "print.rtf", "a much longer earlier content");
  const std::string text("{\\rtf1 \0\xFF}", 10);
  WriteTextFile(dir / "print.rtf", text);
  EXPECT_EQ(ReadBytes(dir / "print.rtf"), text);
}

TEST(WriteTextFile, OverwritesAReadOnlyFileAndLeavesItWritable) {
  TempDir dir;
  const std::filesystem::path path = dir / "print.rtf";
  WriteBytes(path, "old");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  RecordedMessages messages;
  WriteTextFile(path, "new");
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(ReadBytes(path), "new");
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

TEST(WriteTextFile, FailureShowsMessageWithPathAndDescription) {
  TempDir dir;
  RecordedMessages messages;
  const std::filesystem::path path = dir / "missing" / "print.rtf";
  WriteTextFile(path, "x");
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], kWriteError + path.string() + "\r\nNo such file or directory");
}

}  // namespace
}  // namespace quillo
