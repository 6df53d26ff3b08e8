#pragma once
// RFC 1321 MD5 with a 64-bit length count. Digest texts are 32 upper-case hex digits.
// Order of calls: MD5Init, MD5Update any number of times, MD5Final, GetValues; or one of the
// Digest... methods, which do all of it.
#include <cstdint>
#include <string>
#include <string_view>

namespace uploader {

class MD5 {
 public:
  MD5();
  std::string RegisterA() const;  // state words as signed decimal text
  std::string RegisterB() const;
  std::string RegisterC() const;
  std::string RegisterD() const;
  std::string DigestFileToHexStr(const std::string& FileName);  // throws Error
  std::string DigestStrToHexStr(std::string_view SourceString);
  std::string GetValues() const;
  void MD5Init();
  void MD5Final();
  void MD5Update(std::size_t InputLen, const unsigned char* InputBuffer);
  static std::uint32_t LongLeftRotate(std::uint32_t& value, int bits);

 private:
  void Transform(const unsigned char* block);
  std::uint32_t state_[4];
  std::uint64_t count_ = 0;  // bytes fed since MD5Init
  unsigned char buffer_[64];
};

}  // namespace uploader
