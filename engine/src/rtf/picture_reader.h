// One \pict group read into a picture placed in the text: its format, size, scale and
// crop words and its data, as hex digits or \bin bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "document/document.h"

namespace quillo::engine {

// Decoded bytes a picture may hold; larger pictures keep their box but stay empty.
inline constexpr std::size_t kMaxPictureBytes = std::size_t{32} << 20;
// Pixels a picture may decode into (a small PNG can claim an enormous image).
inline constexpr int64_t kMaxPicturePixels = 50'000'000;

class PictureReader {
 public:
  // Starts a new picture, forgetting the last one's words and data.
  void begin();
  // Takes a control word of the picture group; false for a word it does not know.
  bool word(std::string_view w, int32_t param, bool hasParam);
  // Hex digits; anything else (white space) is passed over.
  void hex(std::string_view text);
  void binary(std::string_view bytes);
  // The picture as the text places it. A picture refused for its size adds a line to
  // `notes`. Pictures of the same bytes share their data, which a PDF then holds once.
  std::shared_ptr<const InlinePicture> finish(std::vector<std::string>& notes);

 private:
  enum class Kind : uint8_t { None, Png, Jpeg, Metafile, Bitmap };

  bool keepsData() const { return kind_ == Kind::Png || kind_ == Kind::Jpeg; }
  void add(char byte);

  Kind kind_ = Kind::None;
  int32_t picw_ = 0, pich_ = 0, goalWidth_ = 0, goalHeight_ = 0;
  int32_t scaleX_ = 100, scaleY_ = 100;
  int32_t cropLeft_ = 0, cropTop_ = 0, cropRight_ = 0, cropBottom_ = 0;
  std::string bytes_;
  std::size_t size_ = 0;  // decoded bytes seen, kept or not
  int nibble_ = -1;       // first digit of a byte whose second is still to come
  std::unordered_multimap<std::size_t, std::shared_ptr<const PictureData>> read_;  // by hash of the bytes
};

}  // namespace quillo::engine
