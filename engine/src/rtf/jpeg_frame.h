// What a JPEG's headers say about its image, read without decoding it.
#pragma once

#include <optional>
#include <string_view>

namespace quillo::engine {

// A JPEG's layout as its frame header (SOF marker) gives it.
struct JpegFrame {
  int width = 0;
  int height = 0;
  int components = 0;
  int bitsPerComponent = 0;
  bool adobe = false;  // an Adobe APP14 marker: its CMYK is stored inverted
};

// The frame of a baseline or progressive JPEG; nothing when there is none before the
// first scan or the data ends first.
std::optional<JpegFrame> readJpegFrame(std::string_view bytes);

}  // namespace quillo::engine
