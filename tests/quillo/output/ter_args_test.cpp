// The preview's engine window record, byte by byte as the engine reads it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "output_test_support.h"
#include "quillo/output/ter_engine.h"
#include "quillo/output/ter_records.h"

namespace quillo {
namespace {

using Bytes = std::array<unsigned char, 280>;

Bytes BytesOf(const TerArgs& args) {
  Bytes bytes;
  std::memcpy(bytes.data(), &args, sizeof args);
  return bytes;
}

int32_t IntAt(const Bytes& bytes, std::size_t offset) {
  int32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The record as the preview fills it, written out from the table of offsets.
Bytes Expected(int32_t handle, int32_t length, int32_t window) {
  Bytes bytes{};
  const auto put = [&bytes](std::size_t offset, int32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
  };
  put(8, 450);
  put(12, 250);
  for (const std::size_t offset : {20, 24, 28, 68}) put(offset, -1);
  put(72, 1);
  bytes[76] = 'B';
  put(208, handle);
  put(212, length);
  bytes[216] = 13;
  put(220, 4);
  put(232, window);
  put(236, 0x00CF1000);
  std::memcpy(bytes.data() + 240, "Arial\0", 6);
  std::memset(bytes.data() + 246, ' ', 22);
  put(268, 10);
  return bytes;
}

// The offsets where two records differ, for a readable failure.
std::string Differences(const Bytes& actual, const Bytes& expected) {
  std::string offsets;
  for (std::size_t i = 0; i < actual.size(); ++i)
    if (actual[i] != expected[i]) offsets += std::to_string(i) + " ";
  return offsets;
}

TEST(TerArgs, MadeForATextHasEveryFixedValueAndNoWindowYet) {
  const Bytes bytes = BytesOf(MakeTerArgs(0x01020304, 5000));
  EXPECT_EQ(bytes[208], 0x04);  // little-endian
  EXPECT_EQ(bytes[211], 0x01);
  EXPECT_EQ(Differences(bytes, Expected(0x01020304, 5000, 0)), "");
}

TEST(TerArgs, LoadingThePreviewDocumentLeavesTheEngineWindowAt232) {
  const std::string rtf = test::kThreePages;
  const test::PreviewDocument document(rtf);
  const Bytes bytes = BytesOf(PreviewTerArgs());
  EXPECT_NE(IntAt(bytes, 208), 0);
  EXPECT_NE(document.Window(), 0);
  EXPECT_EQ(IntAt(bytes, 232), document.Window());
  EXPECT_EQ(
      Differences(bytes, Expected(IntAt(bytes, 208), static_cast<int32_t>(rtf.size()), document.Window())),
      "");
}

}  // namespace
}  // namespace quillo
