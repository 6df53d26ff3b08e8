#include "uploader/util/cp1250.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace uploader {
namespace {

// Unicode code point of each byte from 0x80 up; below 0x80 Windows-1250 is ASCII.
// The five bytes the code page leaves undefined (0x81 0x83 0x88 0x90 0x98) map to the C1
// control of the same value, so that any byte string, a scrambled password included,
// survives a trip through UTF-8 and back unchanged.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

struct CodePointByte {
  char32_t codePoint;
  unsigned char byte;
};

constexpr std::array<CodePointByte, 128> SortedByCodePoint() {
  std::array<CodePointByte, 128> pairs{};
  for (std::size_t i = 0; i < 128; ++i) pairs[i] = {kHighHalf[i], static_cast<unsigned char>(0x80 + i)};
  std::sort(pairs.begin(), pairs.end(),
            [](const CodePointByte& x, const CodePointByte& y) { return x.codePoint < y.codePoint; });
  return pairs;
}
constexpr std::array<CodePointByte, 128> kByCodePoint = SortedByCodePoint();

char ByteFor(char32_t codePoint) {
  if (codePoint < 0x80) return static_cast<char>(codePoint);
  const auto* found =
      std::lower_bound(kByCodePoint.begin(), kByCodePoint.end(), codePoint,
                       [](const CodePointByte& entry, char32_t value) { return entry.codePoint < value; });
  if (found == kByCodePoint.end() || found->codePoint != codePoint) return '?';
  return static_cast<char>(found->byte);
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

struct Decoded {
  char32_t codePoint;  // kInvalid when the bytes form no character
  std::size_t length;  // bytes consumed: the whole character, or the invalid part of it
};
constexpr char32_t kInvalid = 0xFFFFFFFF;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// One character from the front of text (not empty). An invalid sequence consumes its
// longest well-formed start, at least one byte, and counts as one character.
Decoded DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t cp;
  char32_t lowest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1Fu, lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0Fu, lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07u, lowest = 0x10000;
  } else {
    return {kInvalid, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= text.size() || !IsContinuation(static_cast<unsigned char>(text[i]))) return {kInvalid, i};
    cp = (cp << 6) | (static_cast<unsigned char>(text[i]) & 0x3Fu);
  }
  if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kInvalid, length};
  return {cp, length};
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size() + text.size() / 2);
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    AppendUtf8(utf8, byte < 0x80 ? char32_t{byte} : kHighHalf[byte - 0x80]);
  }
  return utf8;
}

std::string Utf8ToCp1250(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  while (!text.empty()) {
    const Decoded next = DecodeUtf8(text);
    bytes += next.codePoint == kInvalid ? '?' : ByteFor(next.codePoint);
    text.remove_prefix(next.length);
  }
  return bytes;
}

}  // namespace uploader
