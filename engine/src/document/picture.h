// A picture as the document carries it: its encoded bytes, drawn as they are.
#pragma once

#include <cstdint>
#include <string>

namespace quillo::engine {

struct PictureData {
  enum class Format : uint8_t { Png, Jpeg };
  Format format = Format::Png;
  std::string bytes;
  int pixelWidth = 0;  // as the encoded image says
  int pixelHeight = 0;
};

}  // namespace quillo::engine
