// The two records the engine takes, as the byte layouts it reads: little-endian 32-bit
// integers and single-byte characters, no padding. Every offset is checked below.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace quillo {

static_assert(std::endian::native == std::endian::little, "the records are little-endian");

#pragma pack(push, 1)

// The print request handed to TerMergePrintVB.
struct TerPrintArgs {
  char Marker;  // "B"
  char Unset1[131];
  int32_t TextHandle;  // from StrToHandle
  int32_t TextLength;  // bytes
  char LineEnd;        // CR
  char Unset2[3];
  int32_t DeviceContext;  // set by PrintDocument
  int32_t Zero148[6];
  int32_t MinusOne;  // -1
  int32_t Zero176[4];
};

// The engine window record handed to CreateTerWindow.
struct TerArgs {
  int32_t Zero0[2];
  int32_t Value450;
  int32_t Value250;
  int32_t Zero16;
  int32_t MinusOne20[3];
  int32_t Zero32[9];
  int32_t MinusOne68;
  int32_t One72;
  char Marker;  // "B"
  char Unset77[131];
  int32_t TextHandle;  // from StrToHandle
  int32_t TextLength;  // characters, one byte each
  char LineEnd;        // CR
  char Unset217[3];
  int32_t Value4;
  int32_t Zero224;
  int32_t Unset228;
  int32_t Window;     // written by CreateTerWindow
  int32_t Flags;      // 0x00CF1000
  char FontName[28];  // "Arial", NUL, blanks
  int32_t Value10;
  int32_t Zero272;
  int32_t Unset276;
};

#pragma pack(pop)

static_assert(sizeof(TerPrintArgs) == 192);
static_assert(offsetof(TerPrintArgs, Unset1) == 1);
static_assert(offsetof(TerPrintArgs, TextHandle) == 132);
static_assert(offsetof(TerPrintArgs, TextLength) == 136);
static_assert(offsetof(TerPrintArgs, LineEnd) == 140);
static_assert(offsetof(TerPrintArgs, Unset2) == 141);
static_assert(offsetof(TerPrintArgs, DeviceContext) == 144);
static_assert(offsetof(TerPrintArgs, Zero148) == 148);
static_assert(offsetof(TerPrintArgs, MinusOne) == 172);
static_assert(offsetof(TerPrintArgs, Zero176) == 176);

static_assert(sizeof(TerArgs) == 280);
static_assert(offsetof(TerArgs, Value450) == 8);
static_assert(offsetof(TerArgs, Value250) == 12);
static_assert(offsetof(TerArgs, Zero16) == 16);
static_assert(offsetof(TerArgs, MinusOne20) == 20);
static_assert(offsetof(TerArgs, Zero32) == 32);
static_assert(offsetof(TerArgs, MinusOne68) == 68);
static_assert(offsetof(TerArgs, One72) == 72);
static_assert(offsetof(TerArgs, Marker) == 76);
static_assert(offsetof(TerArgs, Unset77) == 77);
static_assert(offsetof(TerArgs, TextHandle) == 208);
static_assert(offsetof(TerArgs, TextLength) == 212);
static_assert(offsetof(TerArgs, LineEnd) == 216);
static_assert(offsetof(TerArgs, Unset217) == 217);
static_assert(offsetof(TerArgs, Value4) == 220);
static_assert(offsetof(TerArgs, Zero224) == 224);
static_assert(offsetof(TerArgs, Unset228) == 228);
static_assert(offsetof(TerArgs, Window) == 232);
static_assert(offsetof(TerArgs, Flags) == 236);
static_assert(offsetof(TerArgs, FontName) == 240);
static_assert(offsetof(TerArgs, Value10) == 268);
static_assert(offsetof(TerArgs, Zero272) == 272);
static_assert(offsetof(TerArgs, Unset276) == 276);

// A print request for a text: "B", the handle, the length, CR, -1 at 172, zero elsewhere.
TerPrintArgs MakeTerPrintArgs(int32_t textHandle, int32_t textLength);

// The engine window record for a text, with the fixed values of the preview.
TerArgs MakeTerArgs(int32_t textHandle, int32_t textLength);

}  // namespace quillo
