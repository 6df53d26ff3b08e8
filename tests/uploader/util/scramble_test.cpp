#include <gtest/gtest.h>

#include "temp_dir.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

TEST(XorScramble, DefaultKeyIsTheBuiltInOne) { EXPECT_EQ(kDefaultScrambleKey, "quiltmarshven"); }

TEST(XorScramble, TwiceGivesTheTextBackAtTheSameLength) {
  const std::string texts[] = {"",
                               "x",
                               "jelsz\xF3\xF5",
                               std::string(13, 'a'),
                               std::string(14, 'a'),
                               "proxy password with a tab\tand CR LF\r\n",
                               testing::AllByteValues()};
  for (const std::string& text : texts) {
    std::string scrambled = text;
    XorScramble(scrambled, kDefaultScrambleKey);
    EXPECT_EQ(scrambled.size(), text.size());
    if (!text.empty()) {
      EXPECT_NE(scrambled, text);
    }
    XorScramble(scrambled, kDefaultScrambleKey);
    EXPECT_EQ(scrambled, text);
  }
}

TEST(XorScramble, KeyRepeatsFromItsFirstByte) {
  // The key itself, followed by its first byte again, cancels to all zeros.
  std::string text = "quiltmarshvenq";
  XorScramble(text, kDefaultScrambleKey);
  EXPECT_EQ(text, std::string(14, '\0'));
}

TEST(XorScramble, XorsEachByteWithTheKeyByteAtItsPosition) {
  std::string text = "a\xF5";
  XorScramble(text, kDefaultScrambleKey);
  EXPECT_EQ(text, std::string("\x10\x80", 2));  // 'a'^'q', 0xF5^'u'
}

TEST(XorScramble, EmptyKeyLeavesTextUnchanged) {
  std::string text = "abc";
  XorScramble(text, "");
  EXPECT_EQ(text, "abc");
}

TEST(XorScramble, UsesTheGivenKey) {
  std::string text = "secret";
  XorScramble(text, "k");
  EXPECT_EQ(text, std::string("\x18\x0e\x08\x19\x0e\x1f", 6));
}

}  // namespace
}  // namespace uploader
