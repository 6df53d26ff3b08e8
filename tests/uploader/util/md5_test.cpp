#include "uploader/util/md5.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "temp_dir.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

struct Digest {
  std::string text;
  std::string hex;
};

std::string DigestOf(std::string_view text) { return MD5().DigestStrToHexStr(text); }

// Lowercase letters cycling from "a", so that every length gives a different text.
std::string Letters(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// md5sum of the file, upper-cased: a reference independent of the code under test.
std::string Md5sumOf(const std::string& path) {
  const std::string command = "md5sum '" + path + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return "popen failed";
  char hex[33] = {};
  const std::size_t got = std::fread(hex, 1, 32, pipe);
  ::pclose(pipe);
  std::string digest(hex, got);
  for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return digest;
}

TEST(MD5, GivesTheRfc1321TestSuiteDigests) {
  const Digest suite[] = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"a", "0CC175B9C0F1B6A831C399E269772661"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
      {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
      {"1234567890123456789012345678901234567890"
       "1234567890123456789012345678901234567890",
       "57EDF4A22BE3C955AC49DA2E2107B67A"},
  };
  for (const Digest& d : suite) EXPECT_EQ(DigestOf(d.text), d.hex) << d.text;
}

TEST(MD5, GivesTheStandardDigestAtBlockAndPaddingEdges) {
  // Digests of Letters(length), taken with md5sum.
  const std::pair<std::size_t, std::string> edges[] = {
      {55, "0D7AE056B2F015CD7DC67494EFD658F1"},  {56, "31FCFB5165169EB55898E7E4CF34D19A"},
      {57, "FD62AFAF3AA1E2A52882CB464F5CCC4D"},  {63, "1B30C0670C15E7DA3C2BA7BCE77EBE99"},
      {64, "A2EAF6295C32ADC403865FD96A2F182B"},  {119, "B05187E08DA41FA3EF16BD56AFAAFD99"},
      {120, "62AF9B597A9F55E16AB2B897387FC052"}, {121, "AC6FA3571578E922AB77F3D08A1ED8C0"},
      {127, "F41F37F8B5A7782D5CFEAFC43E3D3C1C"},
  };
  for (const auto& [length, hex] : edges) EXPECT_EQ(DigestOf(Letters(length)), hex) << length;
}

TEST(MD5, DigestsWindows1250Bytes) {
  EXPECT_EQ(DigestOf("\xF5"), "ADE7A0DCF4DDC0673ED48B70A4A340D6");  // "ő", not its UTF-8 form
}

TEST(MD5, PiecewiseUpdatesGiveTheOneShotDigest) {
  const std::string text = Letters(1000);
  const std::string expected = DigestOf(text);
  for (const std::size_t piece : {1u, 3u, 55u, 63u, 64u, 65u, 127u, 999u}) {
    MD5 md5;
    md5.MD5Init();
    for (std::size_t at = 0; at < text.size(); at += piece) {
      const std::size_t length = std::min(piece, text.size() - at);
      md5.MD5Update(length, reinterpret_cast<const unsigned char*>(text.data() + at));
    }
    md5.MD5Final();
    EXPECT_EQ(md5.GetValues(), expected) << piece;
  }
}

// Past 2^28 bytes, where a 32-bit bit count would overflow, and past 2^29, where the high
// word of the length field starts to count.
TEST(MD5, HasNoLengthLimit) {
  const std::vector<unsigned char> zeros(1 << 20, 0);
  MD5 md5;
  md5.MD5Init();
  for (int i = 0; i < 512; ++i) md5.MD5Update(zeros.size(), zeros.data());
  md5.MD5Update(3, zeros.data());
  md5.MD5Final();
  EXPECT_EQ(md5.GetValues(), "F477DD2300FFB741B990C4EAC208D915");  // 2^29 + 3 zero bytes
}

TEST(MD5, RegistersShowTheStateWordsAsSignedDecimal) {
  MD5 md5;
  md5.MD5Init();
  EXPECT_EQ(md5.RegisterA(), "1732584193");  // 0x67452301
  EXPECT_EQ(md5.RegisterB(), "-271733879");  // 0xEFCDAB89
  EXPECT_EQ(md5.RegisterC(), "-1732584194");
  EXPECT_EQ(md5.RegisterD(), "271733878");
  EXPECT_EQ(md5.GetValues(), "0123456789ABCDEFFEDCBA9876543210");
}

TEST(MD5, InitStartsAFreshDigest) {
  MD5 md5;
  md5.DigestStrToHexStr("something else first");
  EXPECT_EQ(md5.DigestStrToHexStr("abc"), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(MD5, LongLeftRotateRotatesInPlaceByBitsMod32) {
  const std::pair<int, std::uint32_t> cases[] = {
      {0, 0x80000001u},  {1, 0x00000003u},  {4, 0x00000018u},
      {31, 0xC0000000u}, {32, 0x80000001u}, {33, 0x00000003u},
  };
  for (const auto& [bits, expected] : cases) {
    std::uint32_t value = 0x80000001u;
    EXPECT_EQ(MD5::LongLeftRotate(value, bits), expected) << bits;
    EXPECT_EQ(value, expected) << bits;
  }
}

TEST(MD5, FileDigestsMatchMd5sum) {
  testing::TempDir dir;
  const std::size_t sizes[] = {0, 64, 64 * 3, 64 * 16384, (3 << 20) + 17};
  for (const std::size_t size : sizes) {
    const std::string path = dir.File("data-" + std::to_string(size));
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) bytes += static_cast<char>((i * 131) >> 3);
    testing::WriteBytes(path, bytes);
    EXPECT_EQ(MD5().DigestFileToHexStr(path), Md5sumOf(path)) << size;
    EXPECT_EQ(MD5().DigestFileToHexStr(path), DigestOf(bytes)) << size;
  }
}

TEST(MD5, DigestOfMissingFileRaisesErrorOfTheOpen) {
  testing::TempDir dir;
  try {
    MD5().DigestFileToHexStr(dir.File("missing.txt"));
    FAIL() << "no error raised";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), ENOENT);
    EXPECT_EQ(error.Description(), "No such file or directory");
  }
}

}  // namespace
}  // namespace uploader
