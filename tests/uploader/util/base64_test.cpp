#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "temp_dir.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

struct Vector {
  std::string plain;
  std::string encoded;
};

// RFC 4648 section 10: every length mod 3, padding included.
const Vector kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, EncodesTheRfc4648Vectors) {
  for (const Vector& v : kRfc4648) EXPECT_EQ(Base64Encode(v.plain), v.encoded) << v.plain;
}

TEST(Base64, DecodesTheRfc4648VectorsWithAndWithoutPadding) {
  for (const Vector& v : kRfc4648) {
    EXPECT_EQ(Base64Decode(v.encoded), v.plain) << v.encoded;
    const std::string unpadded = v.encoded.substr(0, v.encoded.find('='));
    EXPECT_EQ(Base64Decode(unpadded), v.plain) << unpadded;
  }
}

TEST(Base64, HighBytesAndZeroBytesEncodeAsBytes) {
  EXPECT_EQ(Base64Encode("\xF5"), "9Q==");
  EXPECT_EQ(Base64Encode(std::string("\0\0", 2)), "AAA=");
  EXPECT_EQ(Base64Decode("9Q=="), "\xF5");
  EXPECT_EQ(Base64Decode("AAA="), std::string("\0\0", 2));
}

TEST(Base64, EveryLengthRoundTripsWithoutLineBreaks) {
  const std::string bytes = testing::AllByteValues() + testing::AllByteValues();
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    const std::string plain = bytes.substr(bytes.size() - length);
    const std::string encoded = Base64Encode(plain);
    ASSERT_EQ(encoded.size(), (length + 2) / 3 * 4);
    ASSERT_EQ(encoded.find_first_of("\r\n"), std::string::npos);
    ASSERT_EQ(Base64Decode(encoded), plain) << length;
  }
}

// coreutils as an independent reference on a text long enough for every encoding loop.
TEST(Base64, EncodesLikeCoreutils) {
  testing::TempDir dir;
  std::string plain;
  for (std::uint32_t i = 0; i < 100'003; ++i) plain += static_cast<char>((i * 2654435761u) >> 24);
  testing::WriteBytes(dir.File("plain.bin"), plain);
  const std::string command = "base64 -w0 '" + dir.File("plain.bin") + "' > '" + dir.File("plain.b64") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(Base64Encode(plain), testing::ReadBytes(dir.File("plain.b64")));
}

// Input outside the rules of the alphabet decodes by the same rules: foreign bytes and an
// inner "=" count as "A", a short last group is completed with "=", and each "=" that ends
// the text drops one byte of the last group.
TEST(Base64, DecodesBadInputByTheSameRules) {
  const Vector cases[] = {
      {"", ""},
      {std::string("foo\0\x06&\x17", 7), "Zm9v\r\nYmFy"},  // a line break counts as values
      {"f`/", "Zm=v"},                                     // "=" inside counts as "A"
      {std::string("f\0\0", 3), "Zg==="},                  // "=" ending a full group is a value
      {"", "Z"},                                           // one character carries no byte
      {"foo", "Zm9vY"},
      {"foob", "Zm9vYg"},
      {"fooba", "Zm9vYmE"},
      {"", "===="},
      {"", "="},
      {"f", "Zm=="},  // bits after the padding ignored
      {std::string("\0\0\0", 3), "!!!!"},
      {std::string("\0\0\0", 3), std::string("\xF5\xF5\0\x80", 4)},
      {std::string("\0\0\0", 3), "    ="},  // blanks are not skipped
  };
  for (const Vector& c : cases) EXPECT_EQ(Base64Decode(c.encoded), c.plain) << c.encoded;
}

TEST(Base64, DecodesAHundredMegabytesOfArbitraryBytes) {
  std::string input;
  input.reserve(100'000'000);
  while (input.size() < 100'000'000) input += testing::AllByteValues();
  input.resize(100'000'001);  // one byte over a whole group
  const std::string decoded = Base64Decode(input);
  ASSERT_EQ(decoded.size(), 75'000'000u);
  EXPECT_EQ(decoded.substr(0, 3), std::string("\0\0\0", 3));  // bytes 0..3 are outside the alphabet
}

}  // namespace
}  // namespace uploader
