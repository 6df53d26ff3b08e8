#pragma once
// Private to base64.cpp: the encoding loop over 16-byte vectors where the processor has
// them. The results are the same as the byte-wise loop's; only the speed differs.
#include <cstddef>

namespace uploader {

// Encodes whole 12-byte pieces of in while at least 16 bytes remain readable, writing 16
// characters per piece to out. Returns the count of input bytes consumed (a multiple of 12,
// 0 where the processor lacks the instructions); the caller encodes the rest.
std::size_t EncodeBase64Wide(const unsigned char* in, std::size_t length, char* out);

}  // namespace uploader
