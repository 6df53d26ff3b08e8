// The print request as the engine reads it, byte by byte.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "quillo/output/ter_records.h"

namespace quillo {
namespace {

template <typename Record>
std::array<unsigned char, sizeof(Record)> BytesOf(const Record& record) {
  std::array<unsigned char, sizeof(Record)> bytes;
  std::memcpy(bytes.data(), &record, sizeof record);
  return bytes;
}

int32_t IntAt(const unsigned char* bytes, std::size_t offset) {
  int32_t value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

TEST(TerPrintArgs, EveryByteAsTheEngineReadsIt) {
  TerPrintArgs args = MakeTerPrintArgs(0x01020304, 5000);
  args.DeviceContext = 77;
  const auto bytes = BytesOf(args);
  ASSERT_EQ(bytes.size(), 192u);
  EXPECT_EQ(bytes[0], 'B');
  for (std::size_t i = 1; i < 132; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(bytes[132], 0x04);  // little-endian
  EXPECT_EQ(bytes[135], 0x01);
  EXPECT_EQ(IntAt(bytes.data(), 136), 5000);
  EXPECT_EQ(bytes[140], 13);
  for (std::size_t i = 141; i < 144; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(IntAt(bytes.data(), 144), 77);
  for (std::size_t offset = 148; offset < 192; offset += 4)
    EXPECT_EQ(IntAt(bytes.data(), offset), offset == 172 ? -1 : 0) << offset;
}

}  // namespace
}  // namespace quillo
