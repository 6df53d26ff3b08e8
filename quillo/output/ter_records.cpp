#include "quillo/output/ter_records.h"

#include <cstring>

namespace quillo {

namespace {

constexpr char kCarriageReturn = 13;
constexpr int32_t kWindowFlags = 0x00CF1000;

}  // namespace

TerPrintArgs MakeTerPrintArgs(int32_t textHandle, int32_t textLength) {
  TerPrintArgs args;
  std::memset(&args, 0, sizeof args);
  args.Marker = 'B';
  args.TextHandle = textHandle;
  args.TextLength = textLength;
  args.LineEnd = kCarriageReturn;
  args.MinusOne = -1;
  return args;
}

TerArgs MakeTerArgs(int32_t textHandle, int32_t textLength) {
  TerArgs args;
  std::memset(&args, 0, sizeof args);
  args.Value450 = 450;
  args.Value250 = 250;
  // Members of a packed record take no references: filled one by one.
  for (std::size_t i = 0; i < 3; ++i) args.MinusOne20[i] = -1;
  args.MinusOne68 = -1;
  args.One72 = 1;
  args.Marker = 'B';
  args.TextHandle = textHandle;
  args.TextLength = textLength;
  args.LineEnd = kCarriageReturn;
  args.Value4 = 4;
  args.Flags = kWindowFlags;
  // "Arial", one NUL, then blanks to the end of the field.
  std::memset(args.FontName, ' ', sizeof args.FontName);
  std::memcpy(args.FontName, "Arial", 5);
  args.FontName[5] = '\0';
  args.Value10 = 10;
  return args;
}

}  // namespace quillo
