#include "uploader/util/md5.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <memory>

#include "uploader/util/file_error.h"

namespace uploader {
namespace {

constexpr std::uint32_t kInitialState[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};

// Files are fed in pieces this large; one read call per piece keeps the digest at the speed
// of the transform rather than of the system calls.
constexpr std::size_t kFileChunk = 1 << 20;

inline std::uint32_t LoadLittleEndian(const unsigned char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return word;
}

inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return z ^ (x & (y ^ z)); }
// The two terms of G share no bit, so "+" gives the same as "|" but lets the compiler add
// the term without x before x is ready.
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) + (y & ~z); }
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

template <std::uint32_t (*Round)(std::uint32_t, std::uint32_t, std::uint32_t), int S>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t word,
                 std::uint32_t constant) {
  a = b + std::rotl(a + Round(b, c, d) + word + constant, S);
}

void AppendHexByte(std::string& out, unsigned value) {
  constexpr char kHex[] = "0123456789ABCDEF";
  out += kHex[(value >> 4) & 15];
  out += kHex[value & 15];
}

std::string SignedDecimal(std::uint32_t word) { return std::to_string(static_cast<std::int32_t>(word)); }

// Closes the file when the digest leaves early through an exception.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

MD5::MD5() { MD5Init(); }

std::string MD5::RegisterA() const { return SignedDecimal(state_[0]); }
std::string MD5::RegisterB() const { return SignedDecimal(state_[1]); }
std::string MD5::RegisterC() const { return SignedDecimal(state_[2]); }
std::string MD5::RegisterD() const { return SignedDecimal(state_[3]); }

std::string MD5::DigestFileToHexStr(const std::string& FileName) {
  int fd;
  do {
    fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw FileError(errno);
  FileCloser closer{fd};
  MD5Init();
  const auto chunk = std::make_unique_for_overwrite<unsigned char[]>(kFileChunk);
  for (;;) {
    const ssize_t got = ::read(fd, chunk.get(), kFileChunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw FileError(errno);
    }
    if (got == 0) break;
    MD5Update(static_cast<std::size_t>(got), chunk.get());
  }
  MD5Final();
  return GetValues();
}

std::string MD5::DigestStrToHexStr(std::string_view SourceString) {
  MD5Init();
  MD5Update(SourceString.size(), reinterpret_cast<const unsigned char*>(SourceString.data()));
  MD5Final();
  return GetValues();
}

std::string MD5::GetValues() const {
  std::string hex;
  hex.reserve(32);
  for (const std::uint32_t word : state_)
    for (int shift = 0; shift < 32; shift += 8) AppendHexByte(hex, (word >> shift) & 0xFFu);
  return hex;
}

void MD5::MD5Init() {
  std::memcpy(state_, kInitialState, sizeof state_);
  count_ = 0;
}

void MD5::MD5Final() {
  const std::uint64_t bitCount = count_ * 8;  // wraps past 2^64 bits, as RFC 1321 says
  const std::size_t buffered = static_cast<std::size_t>(count_ % 64);
  const std::size_t padLength = (buffered < 56 ? 56 : 120) - buffered;
  unsigned char padding[64 + 8] = {0x80};
  for (int i = 0; i < 8; ++i) padding[padLength + i] = static_cast<unsigned char>(bitCount >> (8 * i));
  MD5Update(padLength + 8, padding);
}

void MD5::MD5Update(std::size_t InputLen, const unsigned char* InputBuffer) {
  std::size_t buffered = static_cast<std::size_t>(count_ % 64);
  count_ += InputLen;
  if (buffered != 0) {
    const std::size_t take = InputLen < 64 - buffered ? InputLen : 64 - buffered;
    std::memcpy(buffer_ + buffered, InputBuffer, take);
    InputBuffer += take;
    InputLen -= take;
    buffered += take;
    if (buffered < 64) return;
    Transform(buffer_);
  }
  for (; InputLen >= 64; InputBuffer += 64, InputLen -= 64) Transform(InputBuffer);
  if (InputLen != 0) std::memcpy(buffer_, InputBuffer, InputLen);
}

std::uint32_t MD5::LongLeftRotate(std::uint32_t& value, int bits) {
  value = std::rotl(value, bits % 32);
  return value;
}

void MD5::Transform(const unsigned char* block) {
  std::uint32_t x[16];
  for (int i = 0; i < 16; ++i) x[i] = LoadLittleEndian(block + 4 * i);
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];

  Step<F, 7>(a, b, c, d, x[0], 0xd76aa478u);
  Step<F, 12>(d, a, b, c, x[1], 0xe8c7b756u);
  Step<F, 17>(c, d, a, b, x[2], 0x242070dbu);
  Step<F, 22>(b, c, d, a, x[3], 0xc1bdceeeu);
  Step<F, 7>(a, b, c, d, x[4], 0xf57c0fafu);
  Step<F, 12>(d, a, b, c, x[5], 0x4787c62au);
  Step<F, 17>(c, d, a, b, x[6], 0xa8304613u);
  Step<F, 22>(b, c, d, a, x[7], 0xfd469501u);
  Step<F, 7>(a, b, c, d, x[8], 0x698098d8u);
  Step<F, 12>(d, a, b, c, x[9], 0x8b44f7afu);
  Step<F, 17>(c, d, a, b, x[10], 0xffff5bb1u);
  Step<F, 22>(b, c, d, a, x[11], 0x895cd7beu);
  Step<F, 7>(a, b, c, d, x[12], 0x6b901122u);
  Step<F, 12>(d, a, b, c, x[13], 0xfd987193u);
  Step<F, 17>(c, d, a, b, x[14], 0xa679438eu);
  Step<F, 22>(b, c, d, a, x[15], 0x49b40821u);

  Step<G, 5>(a, b, c, d, x[1], 0xf61e2562u);
  Step<G, 9>(d, a, b, c, x[6], 0xc040b340u);
  Step<G, 14>(c, d, a, b, x[11], 0x265e5a51u);
  Step<G, 20>(b, c, d, a, x[0], 0xe9b6c7aau);
  Step<G, 5>(a, b, c, d, x[5], 0xd62f105du);
  Step<G, 9>(d, a, b, c, x[10], 0x02441453u);
  Step<G, 14>(c, d, a, b, x[15], 0xd8a1e681u);
  Step<G, 20>(b, c, d, a, x[4], 0xe7d3fbc8u);
  Step<G, 5>(a, b, c, d, x[9], 0x21e1cde6u);
  Step<G, 9>(d, a, b, c, x[14], 0xc33707d6u);
  Step<G, 14>(c, d, a, b, x[3], 0xf4d50d87u);
  Step<G, 20>(b, c, d, a, x[8], 0x455a14edu);
  Step<G, 5>(a, b, c, d, x[13], 0xa9e3e905u);
  Step<G, 9>(d, a, b, c, x[2], 0xfcefa3f8u);
  Step<G, 14>(c, d, a, b, x[7], 0x676f02d9u);
  Step<G, 20>(b, c, d, a, x[12], 0x8d2a4c8au);

  Step<H, 4>(a, b, c, d, x[5], 0xfffa3942u);
  Step<H, 11>(d, a, b, c, x[8], 0x8771f681u);
  Step<H, 16>(c, d, a, b, x[11], 0x6d9d6122u);
  Step<H, 23>(b, c, d, a, x[14], 0xfde5380cu);
  Step<H, 4>(a, b, c, d, x[1], 0xa4beea44u);
  Step<H, 11>(d, a, b, c, x[4], 0x4bdecfa9u);
  Step<H, 16>(c, d, a, b, x[7], 0xf6bb4b60u);
  Step<H, 23>(b, c, d, a, x[10], 0xbebfbc70u);
  Step<H, 4>(a, b, c, d, x[13], 0x289b7ec6u);
  Step<H, 11>(d, a, b, c, x[0], 0xeaa127fau);
  Step<H, 16>(c, d, a, b, x[3], 0xd4ef3085u);
  Step<H, 23>(b, c, d, a, x[6], 0x04881d05u);
  Step<H, 4>(a, b, c, d, x[9], 0xd9d4d039u);
  Step<H, 11>(d, a, b, c, x[12], 0xe6db99e5u);
  Step<H, 16>(c, d, a, b, x[15], 0x1fa27cf8u);
  Step<H, 23>(b, c, d, a, x[2], 0xc4ac5665u);

  Step<I, 6>(a, b, c, d, x[0], 0xf4292244u);
  Step<I, 10>(d, a, b, c, x[7], 0x432aff97u);
  Step<I, 15>(c, d, a, b, x[14], 0xab9423a7u);
  Step<I, 21>(b, c, d, a, x[5], 0xfc93a039u);
  Step<I, 6>(a, b, c, d, x[12], 0x655b59c3u);
  Step<I, 10>(d, a, b, c, x[3], 0x8f0ccc92u);
  Step<I, 15>(c, d, a, b, x[10], 0xffeff47du);
  Step<I, 21>(b, c, d, a, x[1], 0x85845dd1u);
  Step<I, 6>(a, b, c, d, x[8], 0x6fa87e4fu);
  Step<I, 10>(d, a, b, c, x[15], 0xfe2ce6e0u);
  Step<I, 15>(c, d, a, b, x[6], 0xa3014314u);
  Step<I, 21>(b, c, d, a, x[13], 0x4e0811a1u);
  Step<I, 6>(a, b, c, d, x[4], 0xf7537e82u);
  Step<I, 10>(d, a, b, c, x[11], 0xbd3af235u);
  Step<I, 15>(c, d, a, b, x[2], 0x2ad7d2bbu);
  Step<I, 21>(b, c, d, a, x[9], 0xeb86d391u);

  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

}  // namespace uploader
