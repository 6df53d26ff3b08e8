#include "quillo/job/messages.h"

#include <gtest/gtest.h>

#include <new>

#include "platform/files/windows1250.h"
#include "quillo/job/error.h"
#include "test_support.h"

namespace quillo {
namespace {

TEST(MessageLine, OneUtf8LinePerMessageWithLineBreaksAsSpaces) {
  EXPECT_EQ(MessageLine("Hiba f\xE1jl olvas\xE1sakor: print.txt\r\nNo such file or directory"),
            "quillo: Hiba f\xC3\xA1jl olvas\xC3\xA1sakor: print.txt No such file or directory\n");
  EXPECT_EQ(MessageLine("a\rb\nc\r\n\r\nd"), "quillo: a b c  d\n");
}

// An undefined byte stands for the C1 control of the same value, so that it survives.
TEST(Windows1250, HungarianLettersAndUndefinedBytes) {
  const struct {
    unsigned char byte;
    char16_t unicode;
  } cases[] = {{'A', u'A'},       {0xF5, u'\u0151'}, {0xD5, u'\u0150'}, {0xFB, u'\u0171'}, {0xDB, u'\u0170'},
               {0xA7, u'\u00A7'}, {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0xFF, u'\u02D9'}, {0x00, u'\0'}};
  for (const auto& c : cases) EXPECT_EQ(platform::Windows1250ToUnicode(c.byte), c.unicode) << int{c.byte};
  EXPECT_EQ(platform::Windows1250ToUtf8("\x8A\xF5\x80"), "\xC5\xA0\xC5\x91\xE2\x82\xAC");
}

TEST(RunGuarded, ShowsUnhandledErrorsAndGivesNonZeroStatus) {
  const struct {
    std::function<void()> job;
    int status;
    const char* message;
  } cases[] = {
      {[] {}, 0, nullptr},
      {[] { throw Error(482, "Printer error"); }, 1, "Error 482: Printer error"},
      {[] { throw std::bad_alloc(); }, 1, "Error 7: Out of memory"},
      {[] { throw std::runtime_error("broken"); }, 1, "Error 51: broken"},
  };
  for (const auto& c : cases) {
    test::RecordedMessages messages;
    EXPECT_EQ(RunGuarded(c.job), c.status);
    if (c.message == nullptr) {
      EXPECT_TRUE(messages.texts.empty());
    } else {
      EXPECT_EQ(messages.texts, std::vector<std::string>{c.message});
    }
  }
}

}  // namespace
}  // namespace quillo
