/*
 * Reads a JPEG's frame header by walking its marker segments from the start marker, without
 * decoding any image data. readJpegFrame steps over fill bytes and markers that carry no length.
 * It gives up at the first scan or the end of the image. On success it returns the first frame
 * header's size, precision and component count, together with whether an Adobe marker was seen
 * before it or after it up to the scan.
 */
#include "rtf/jpeg_frame.h"

namespace quillo::engine {
namespace {

unsigned byteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

}  // namespace

std::optional<JpegFrame> readJpegFrame(std::string_view bytes) {
  if (bytes.size() < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8) return std::nullopt;
  JpegFrame frame;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
    // Every segment must begin with 0xFF; any other byte there means the walk has lost its place,
    // and nothing is returned.
    if (byteAt(bytes, at) != 0xFF) return std::nullopt;
    const unsigned marker = byteAt(bytes, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // the image ends, or its scan begins
    const std::size_t length = byteAt(bytes, at + 2) << 8 | byteAt(bytes, at + 3);
    if (length < 2 || at + 2 + length > bytes.size()) return std::nullopt;
    const std::string_view segment = bytes.substr(at + 4, length - 2);
    if (marker == 0xEE && segment.substr(0, 5) == "Adobe") frame.adobe = true;
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      if (segment.size() < 6) return std::nullopt;
      frame.bitsPerComponent = static_cast<int>(byteAt(segment, 0));
      frame.height = static_cast<int>(byteAt(segment, 1) << 8 | byteAt(segment, 2));
      frame.width = static_cast<int>(byteAt(segment, 3) << 8 | byteAt(segment, 4));
      frame.components = static_cast<int>(byteAt(segment, 5));
      // An Adobe marker may follow the frame header: look on until the scan.
      for (std::size_t next = at + 2 + length; next + 4 <= bytes.size();) {
        if (byteAt(bytes, next) != 0xFF || byteAt(bytes, next + 1) == 0xDA) break;
        const std::size_t size = byteAt(bytes, next + 2) << 8 | byteAt(bytes, next + 3);
        if (byteAt(bytes, next + 1) == 0xEE && bytes.substr(next + 4, 5) == "Adobe") frame.adobe = true;
        if (size < 2) break;
        next += 2 + size;
      }
      return frame;
    }
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace quillo::engine
