#include <gtest/gtest.h>

#include "uploader/util/utils.h"

namespace uploader {
namespace {

struct Case {
  std::string text;
  bool spaceAsPlus;
  std::string encoded;
};

TEST(UrlEncode, EncodesByTheRules) {
  const Case cases[] = {
      {"", false, ""},
      {"a b", false, "a%20b"},
      {"a b", true, "a+b"},
      {"a-b_c", false, "a%2Db%5Fc"},
      {".", false, "%2E"},
      {"\xF5", false, "%F5"},  // "ő" in Windows-1250
      {"AZaz09", false, "AZaz09"},
      {"~*'()!+%&=?/", false, "%7E%2A%27%28%29%21%2B%25%26%3D%3F%2F"},
      {"\t", false, "%09"},  // two digits, so nothing can merge with it
      {"\tA", false, "%09A"},
      {std::string("\0\x01\x0F", 3), false, "%00%01%0F"},
      {"\x80\xFF", false, "%80%FF"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlEncode(c.text, c.spaceAsPlus), c.encoded) << c.text;
}

TEST(UrlEncode, LongTextsAreEncodedWhole) {
  EXPECT_EQ(UrlEncode(std::string(40000, 'x'), false), std::string(40000, 'x'));
  std::string blanks;
  for (int i = 0; i < 40000; ++i) blanks += "%20";
  EXPECT_EQ(UrlEncode(std::string(40000, ' '), false), blanks);
}

}  // namespace
}  // namespace uploader
