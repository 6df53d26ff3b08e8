#include "uploader/util/utils.h"

namespace uploader {

void XorScramble(std::string& text, std::string_view key) {
  if (key.empty()) return;
  const std::size_t keyLength = key.size();
  std::size_t k = 0;
  for (char& c : text) {
    c = static_cast<char>(static_cast<unsigned char>(c) ^ static_cast<unsigned char>(key[k]));
    if (++k == keyLength) k = 0;
  }
}

}  // namespace uploader
