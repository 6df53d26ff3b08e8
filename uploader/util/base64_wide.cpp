#include "uploader/util/base64_wide.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace uploader {
namespace {

// Per 32-bit lane: picks the 3 source bytes b0 b1 b2 into the order b1 b0 b2 b1, so that
// each 16-bit half holds two of the four 6-bit values at known bit positions.
__attribute__((target("ssse3"))) inline __m128i SixBitValues(__m128i bytes) {
  const __m128i spread =
      _mm_shuffle_epi8(bytes, _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1));
  const __m128i firstAndThird =
      _mm_mulhi_epu16(_mm_and_si128(spread, _mm_set1_epi32(0x0FC0FC00)), _mm_set1_epi32(0x04000040));
  const __m128i secondAndFourth =
      _mm_mullo_epi16(_mm_and_si128(spread, _mm_set1_epi32(0x003F03F0)), _mm_set1_epi32(0x01000010));
  return _mm_or_si128(firstAndThird, secondAndFourth);
}

// Alphabet character of each 6-bit value: the value plus the offset of its range
// (A-Z, a-z, 0-9, "+", "/"), the range found by a saturating subtract and one compare.
__attribute__((target("ssse3"))) inline __m128i AlphabetCharacters(__m128i values) {
  __m128i range = _mm_subs_epu8(values, _mm_set1_epi8(51));
  const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(26), values);
  range = _mm_or_si128(range, _mm_and_si128(upper, _mm_set1_epi8(13)));
  const __m128i offsets =
      _mm_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                    '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  return _mm_add_epi8(_mm_shuffle_epi8(offsets, range), values);
}

__attribute__((target("ssse3"))) std::size_t EncodeSsse3(const unsigned char* in, std::size_t length,
                                                         char* out) {
  std::size_t done = 0;
  for (; done + 16 <= length; done += 12, out += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), AlphabetCharacters(SixBitValues(bytes)));
  }
  return done;
}

}  // namespace

std::size_t EncodeBase64Wide(const unsigned char* in, std::size_t length, char* out) {
  static const bool hasSsse3 = __builtin_cpu_supports("ssse3");
  return hasSsse3 ? EncodeSsse3(in, length, out) : 0;
}

}  // namespace uploader

#else

namespace uploader {

std::size_t EncodeBase64Wide(const unsigned char*, std::size_t, char*) { return 0; }

}  // namespace uploader

#endif
