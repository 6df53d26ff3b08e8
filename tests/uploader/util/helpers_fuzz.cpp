// Any bytes through every text helper: nothing may crash, and the round trips that must
// hold do hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/files/windows1250.h"
#include "uploader/util/md5.h"
#include "uploader/util/utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  const std::string decoded = uploader::Base64Decode(text);
  if (decoded.size() > (size + 3) / 4 * 3) std::abort();
  if (uploader::Base64Decode(uploader::Base64Encode(text)) != text) std::abort();

  uploader::UrlEncode(text, false);
  uploader::UrlEncode(text, true);

  if (quillo::platform::Utf8ToWindows1250(quillo::platform::Windows1250ToUtf8(text)) != text) std::abort();
  if (quillo::platform::Utf8ToWindows1250(text).size() > size) std::abort();

  std::string scrambled = text;
  uploader::XorScramble(scrambled, uploader::kDefaultScrambleKey);
  uploader::XorScramble(scrambled, uploader::kDefaultScrambleKey);
  if (scrambled != text) std::abort();

  uploader::MD5 whole;
  const std::string digest = whole.DigestStrToHexStr(text);
  uploader::MD5 pieces;
  pieces.MD5Init();
  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  pieces.MD5Update(split, data);
  pieces.MD5Update(size - split, data + split);
  pieces.MD5Final();
  if (pieces.GetValues() != digest) std::abort();
  return 0;
}
