#include "platform/files/windows1250.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include "temp_dir.h"

namespace uploader {
namespace {

using quillo::platform::Utf8ToWindows1250;
using quillo::platform::Windows1250ToUtf8;

struct Case {
  std::string from;
  std::string to;
};

// One byte through the C library's own converter, as an independent reference.
std::string IconvToUtf8(char byte) {
  iconv_t converter = ::iconv_open("UTF-8", "CP1250");
  if (converter == reinterpret_cast<iconv_t>(-1)) return "iconv_open failed";
  char in[1] = {byte};
  char out[8];
  char* inAt = in;
  char* outAt = out;
  std::size_t inLeft = 1, outLeft = sizeof out;
  const std::size_t result = ::iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
  ::iconv_close(converter);
  if (result == static_cast<std::size_t>(-1)) return "undefined";
  return std::string(out, static_cast<std::size_t>(outAt - out));
}

TEST(Windows1250, AgreesWithTheCLibraryOnEveryDefinedByte) {
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    const std::string reference = IconvToUtf8(byte);
    if (reference == "undefined") continue;
    EXPECT_EQ(Windows1250ToUtf8(std::string(1, byte)), reference) << b;
  }
}

TEST(Windows1250, UndefinedBytesBecomeTheC1ControlOfTheSameValue) {
  const Case cases[] = {{"\x81", "\xC2\x81"},
                        {"\x83", "\xC2\x83"},
                        {"\x88", "\xC2\x88"},
                        {"\x90", "\xC2\x90"},
                        {"\x98", "\xC2\x98"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Windows1250ToUtf8(c.from), c.to);
    EXPECT_EQ(Utf8ToWindows1250(c.to), c.from);
  }
}

TEST(Windows1250, EveryByteStringSurvivesTheTripThroughUtf8) {
  const std::string bytes = testing::AllByteValues();
  EXPECT_EQ(Utf8ToWindows1250(Windows1250ToUtf8(bytes)), bytes);
}

TEST(Windows1250, ConvertsHungarianLetters) {
  EXPECT_EQ(Windows1250ToUtf8("Felhaszn\xE1l\xF3n\xE9v \xF5\xFB\xD5\xDB"), "Felhasználónév őűŐŰ");
  EXPECT_EQ(Utf8ToWindows1250("Felhasználónév őűŐŰ"), "Felhaszn\xE1l\xF3n\xE9v \xF5\xFB\xD5\xDB");
}

TEST(Windows1250, MissingCharactersAndBadUtf8BecomeQuestionMarks) {
  const Case cases[] = {
      {"ñ", "?"},  // Latin-1 letter that Windows-1250 lacks
      {"日本", "??"},
      {"a\xF0\x9F\x98\x80z", "a?z"},  // outside the basic plane
      {"\xC2\x80", "?"},              // C1 control 0x80: the byte is the euro sign
      {"\xFF", "?"},
      {"\xC5", "?"},  // cut off at the end
      {"\xC5z", "?z"},
      {"\xE2\x82z", "?z"},
      {"\xC0\x80", "??"},     // overlong NUL
      {"\xED\xA0\x80", "?"},  // surrogate
      {"\x80", "?"},          // stray continuation byte
      {"€‚„", "\x80\x82\x84"},
      {std::string("\0", 1), std::string("\0", 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1250(c.from), c.to) << c.from;
}

}  // namespace
}  // namespace uploader
