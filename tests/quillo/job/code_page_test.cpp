#include "quillo/job/code_page.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

std::string Converted(std::string text) {
  ConvertCodePage(text);
  return text;
}

TEST(ConvertCodePage, TurnsTheSixteenLettersInto1250) {
  EXPECT_EQ(Converted("\xA1\xA3\xA0\xA2\xE9\x82\x94\x81\x8B\x90\xB5\x8A\xD6\x99\x9A\xE0"),
            "\xED\xFA\xE1\xF3\xDA\xE9\xF6\xFC\xF5\xC9\xC1\xD5\xA7\xD6\xDC\xD3");
}

TEST(ConvertCodePage, LeavesEveryOtherByteAsItIs) {
  const std::string sources = "\xA1\xA3\xA0\xA2\xE9\x82\x94\x81\x8B\x90\xB5\x8A\xD6\x99\x9A\xE0";
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    if (sources.find(byte) == std::string::npos) {
      EXPECT_EQ(Converted(byte), byte) << "byte " << b;
    }
  }
  EXPECT_EQ(Converted("\xFB\xEB\r\n[B]x]"), "\xFB\xEB\r\n[B]x]");
}

TEST(ConvertCodePage, DamagesTextThatIsAlready1250) {
  EXPECT_EQ(Converted("\xE9\xD6"), "\xDA\xA7");  // é becomes Ú, Ö becomes §
}

TEST(ConvertCodePage, EmptyStaysEmpty) { EXPECT_EQ(Converted(""), ""); }

TEST(HexToChar, ReadsTwoHexDigits) {
  const struct {
    const char* digits;
    char byte;
  } cases[] = {{"A1", '\xA1'}, {"00", '\0'}, {"ff", '\xFF'}, {"7", '\x07'},
               {"", '\0'},     {"ZZ", '\0'}, {"1G", '\x01'}, {"1FF", '\xFF'}};
  for (const auto& c : cases) EXPECT_EQ(HexToChar(c.digits), std::string(1, c.byte)) << c.digits;
}

}  // namespace
}  // namespace quillo
