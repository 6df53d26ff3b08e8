#include <array>
#include <cstdint>
#include <new>

#include "uploader/util/base64_wide.h"
#include "uploader/util/message_box.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters for every 12-bit value: one lookup per half of a 3-byte group.
struct PairTable {
  std::array<char, 2 * 4096> chars{};
  constexpr PairTable() {
    for (int v = 0; v < 4096; ++v) {
      chars[2 * v] = kAlphabet[v >> 6];
      chars[2 * v + 1] = kAlphabet[v & 63];
    }
  }
};
constexpr PairTable kPairs;

// Value of each byte at each of the four positions of a group, already shifted into place;
// bytes outside the alphabet count as 0, like "A".
struct DecodeTables {
  std::array<std::array<std::uint32_t, 256>, 4> shifted{};
  constexpr DecodeTables() {
    for (std::uint32_t v = 0; v < 64; ++v) {
      const auto c = static_cast<unsigned char>(kAlphabet[v]);
      shifted[0][c] = v << 18;
      shifted[1][c] = v << 12;
      shifted[2][c] = v << 6;
      shifted[3][c] = v;
    }
  }
};
constexpr DecodeTables kDecode;

inline void EncodeGroup(const unsigned char* in, char* out) {
  const std::uint32_t bits = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
  const char* high = &kPairs.chars[2 * (bits >> 12)];
  const char* low = &kPairs.chars[2 * (bits & 0xFFF)];
  out[0] = high[0];
  out[1] = high[1];
  out[2] = low[0];
  out[3] = low[1];
}

inline std::uint32_t DecodeGroup(const unsigned char* in) {
  return kDecode.shifted[0][in[0]] | kDecode.shifted[1][in[1]] | kDecode.shifted[2][in[2]] |
         kDecode.shifted[3][in[3]];
}

// How many of the last group's three bytes its padding drops: one for every "=" that ends
// the text within that group, and one for every position missing from a short group.
std::size_t PaddingOfLastGroup(std::string_view text) {
  const std::size_t given = text.size() % 4 == 0 ? 4 : text.size() % 4;
  const std::size_t missing = 4 - given;
  std::size_t equals = 0;
  while (equals < given && text[text.size() - 1 - equals] == '=') ++equals;
  const std::size_t padding = missing + equals;
  return padding > 3 ? 3 : padding;
}

std::string DecodeOrThrow(std::string_view text) {
  const std::size_t groups = (text.size() + 3) / 4;
  const std::size_t dropped = PaddingOfLastGroup(text);
  std::string bytes(groups * 3 - dropped, '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  for (std::size_t g = 0; g + 1 < groups; ++g, in += 4, out += 3) {
    const std::uint32_t bits = DecodeGroup(in);
    out[0] = static_cast<unsigned char>(bits >> 16);
    out[1] = static_cast<unsigned char>(bits >> 8);
    out[2] = static_cast<unsigned char>(bits);
  }
  unsigned char last[4] = {'=', '=', '=', '='};
  const std::size_t rest = text.size() - (groups - 1) * 4;
  for (std::size_t i = 0; i < rest; ++i) last[i] = in[i];
  const std::uint32_t bits = DecodeGroup(last);
  const unsigned char tail[3] = {static_cast<unsigned char>(bits >> 16),
                                 static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
  for (std::size_t i = 0; i < 3 - dropped; ++i) out[i] = tail[i];
  return bytes;
}

}  // namespace

std::string Base64Encode(std::string_view text) {
  const std::size_t whole = text.size() / 3;
  const std::size_t rest = text.size() % 3;
  std::string encoded((whole + (rest != 0)) * 4, '\0');
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  char* out = encoded.data();
  const std::size_t wideGroups = EncodeBase64Wide(in, whole * 3, out) / 3;
  in += wideGroups * 3;
  out += wideGroups * 4;
  for (std::size_t g = wideGroups; g < whole; ++g, in += 3, out += 4) EncodeGroup(in, out);
  if (rest != 0) {
    unsigned char last[3] = {in[0], rest == 2 ? in[1] : static_cast<unsigned char>(0), 0};
    EncodeGroup(last, out);
    out[3] = '=';
    if (rest == 1) out[2] = '=';
  }
  return encoded;
}

std::string Base64Decode(std::string_view text) {
  if (text.empty()) return {};
  // The only way decoding can fail is a result too large for memory: that is shown, and
  // the empty result lets the caller go on as with any text that holds no data.
  try {
    return DecodeOrThrow(text);
  } catch (const std::bad_alloc&) {
    Messages().Show("Out of memory");
    return {};
  }
}

}  // namespace uploader
