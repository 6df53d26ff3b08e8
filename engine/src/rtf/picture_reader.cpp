/*
 * Turns one \pict group into an InlinePicture: word records the kind, extent, goal, scale and
 * crop, hex and binary collect the bytes of PNG and JPEG pictures only, and finish checks them and
 * computes the placed size. Calls go begin, then words and data, then finish; data arriving before
 * the word naming its kind is dropped. The cache read_ survives begin, so identical bytes met
 * again share one PictureData.
 */
#include "rtf/picture_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "rtf/jpeg_check.h"
#include "rtf/jpeg_frame.h"

namespace quillo::engine {
namespace {

// 1440 twips per inch divided by 96 pixels per inch.
constexpr int kTwipsPerPixel = 15;  // at 96 pixels per inch
// 1440 twips per inch over 2540 hundredths of a millimetre per inch, about 0.567.
constexpr double kTwipsPerHundredthMm = 1440.0 / 2540.0;
constexpr double kMaxSide = 1'000'000;  // twips, as the reader bounds every length

int8_t hexDigit(unsigned char c) {
  if (c >= '0' && c <= '9') return static_cast<int8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int8_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int8_t>(c - 'A' + 10);
  return -1;
}

std::string mebibytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

bool isJpeg(std::string_view bytes) { return bytes.substr(0, 2) == "\xFF\xD8"; }
bool isPng(std::string_view bytes) { return bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n"; }

// Reads only the header: the size of an image, not its pixels. Whatever the picture's
// control word says, its bytes tell PNG from JPEG; anything else is not drawn.
QSize pixelSize(const std::string& bytes) {
  if (isJpeg(bytes)) {
    const std::optional<JpegFrame> frame = readJpegFrame(bytes);
    return frame ? QSize(frame->width, frame->height) : QSize();
  }
  if (!isPng(bytes)) return {};
  // fromRawData wraps the string's bytes without copying them, so `bytes` must outlive the buffer
  // and the reader, which it does within this call.
  QByteArray raw = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&raw);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, "png");
  return reader.size();
}

}  // namespace

// Moving the cache out and back lets the default assignment reset every other field while keeping
// the data of earlier pictures.
void PictureReader::begin() {
  auto read = std::move(read_);
  *this = PictureReader();
  read_ = std::move(read);
}

bool PictureReader::word(std::string_view w, int32_t param, bool hasParam) {
  // A word without a parameter counts as 0, which finish treats as unset: a goal or extent of 0 is
  // passed over and a scale of 0 means 100 percent.
  const int32_t p = hasParam ? param : 0;
  if (w == "pngblip") {
    kind_ = Kind::Png;
  } else if (w == "jpegblip") {
    kind_ = Kind::Jpeg;
  } else if (w == "wmetafile" || w == "emfblip" || w == "pmmetafile") {
    kind_ = Kind::Metafile;
  } else if (w == "dibitmap" || w == "wbitmap" || w == "macpict") {
    kind_ = Kind::Bitmap;
  } else if (w == "picw") {
    picw_ = p;
  } else if (w == "pich") {
    pich_ = p;
  } else if (w == "picwgoal") {
    goalWidth_ = p;
  } else if (w == "pichgoal") {
    goalHeight_ = p;
  } else if (w == "picscalex") {
    scaleX_ = p;
  } else if (w == "picscaley") {
    scaleY_ = p;
  } else if (w == "piccropl") {
    cropLeft_ = p;
  } else if (w == "piccropt") {
    cropTop_ = p;
  } else if (w == "piccropr") {
    cropRight_ = p;
  } else if (w == "piccropb") {
    cropBottom_ = p;
  } else {
    return false;
  }
  return true;
}

void PictureReader::add(char byte) {
  // size_ counts every byte even past the limit, so finish can report the full size; the first
  // byte past it frees the buffer by swapping with an empty string, which releases its capacity
  // too.
  ++size_;
  if (size_ <= kMaxPictureBytes) {
    bytes_.push_back(byte);
  } else if (!bytes_.empty()) {
    std::string().swap(bytes_);  // refused: the bytes read so far go too
  }
}

void PictureReader::hex(std::string_view text) {
  if (!keepsData()) return;
  for (const char c : text) {
    const int8_t digit = hexDigit(static_cast<unsigned char>(c));
    if (digit < 0) continue;
    // nibble_ survives between calls, so a byte whose two digits are split across tokens is still
    // joined; a lone final digit adds nothing.
    if (nibble_ < 0) {
      nibble_ = digit;
    } else {
      add(static_cast<char>(nibble_ * 16 + digit));
      nibble_ = -1;
    }
  }
}

void PictureReader::binary(std::string_view bytes) {
  if (!keepsData()) return;
  // The whole chunk is kept or refused together; a refused chunk still adds its length to size_
  // for the note.
  if (size_ + bytes.size() <= kMaxPictureBytes) {
    bytes_.append(bytes);
    size_ += bytes.size();
    return;
  }
  size_ += bytes.size();
  std::string().swap(bytes_);
}

std::shared_ptr<const InlinePicture> PictureReader::finish(std::vector<std::string>& notes) {
  auto picture = std::make_shared<InlinePicture>();
  QSize pixels;
  // With no kept data, `pixels` stays the default QSize of -1 by -1, so without a goal or extent
  // natural gives a negative length, which shownWidth and shownHeight turn to zero.
  if (keepsData() && size_ > kMaxPictureBytes) {
    notes.push_back("a picture of " + mebibytes(size_) + " is left out: pictures larger than " +
                    std::to_string(kMaxPictureBytes >> 20) + " MiB are not loaded");
  } else if (keepsData() && !bytes_.empty()) {
    pixels = pixelSize(bytes_);
    // A failed header read gives an invalid size; 0 by 0 makes count 0, so nothing is stored.
    if (pixels.width() <= 0 || pixels.height() <= 0) pixels = QSize(0, 0);
    const int64_t count = int64_t{pixels.width()} * pixels.height();
    if (count > kMaxPicturePixels) {
      notes.push_back("a picture of " + std::to_string(pixels.width()) + " x " +
                      std::to_string(pixels.height()) + " pixels is left out: too large to draw");
    } else if (count > 0) {
      const std::size_t hash = std::hash<std::string_view>()(bytes_);
      // Equal hashes are only candidates: the bytes are compared too, and the first match is
      // shared.
      for (auto [it, end] = read_.equal_range(hash); it != end && !picture->data; ++it)
        if (it->second->bytes == bytes_) picture->data = it->second;
      if (!picture->data && isJpeg(bytes_) && !jpegDecodes(bytes_)) {
        notes.push_back("a JPEG picture is left out: its data does not decode");
      } else if (!picture->data) {
        auto data = std::make_shared<PictureData>();
        // Only a JPEG or PNG header yields a positive size, so anything not JPEG here is PNG.
        data->format = isJpeg(bytes_) ? PictureData::Format::Jpeg : PictureData::Format::Png;
        data->pixelWidth = pixels.width();
        data->pixelHeight = pixels.height();
        data->bytes = std::move(bytes_);
        picture->data = data;
        read_.emplace(hash, std::move(data));
      }
    }
  }
  // The picture's own size: its goal, else its extent (pixels at 96 per inch, or a
  // metafile's hundredths of a millimetre), else what the image itself says.
  const auto natural = [&](int32_t goal, int32_t extent, int fromImage) -> double {
    // For example, a \picw of 200 on a PNG gives 3000 twips, and a metafile's 2540 gives 1440.
    if (goal > 0) return goal;
    if (kind_ == Kind::Metafile) return std::max(0, extent) * kTwipsPerHundredthMm;
    return static_cast<double>(extent > 0 ? extent : fromImage) * kTwipsPerPixel;
  };
  const double width = natural(goalWidth_, picw_, pixels.width());
  const double height = natural(goalHeight_, pich_, pixels.height());
  // Crops are twips of the unscaled picture; a negative crop (a margin) is not drawn.
  const double left = std::max(0, cropLeft_), right = std::max(0, cropRight_);
  const double top = std::max(0, cropTop_), bottom = std::max(0, cropBottom_);
  // A width of 3000 twips with a left crop of 300 shows 2700.
  const double shownWidth = std::max(0.0, width - left - right);
  const double shownHeight = std::max(0.0, height - top - bottom);
  // Crop fractions are set only when something remains, which also keeps width and height above
  // zero for the divisions: 300 of 3000 gives 0.1.
  if (shownWidth > 0 && shownHeight > 0) {
    picture->cropLeft = static_cast<float>(left / width);
    picture->cropRight = static_cast<float>(right / width);
    picture->cropTop = static_cast<float>(top / height);
    picture->cropBottom = static_cast<float>(bottom / height);
  }
  const auto scaled = [](double length, int32_t percent) {
    // A scale of 0 or below means 100 percent; the result is rounded and clamped to 0..kMaxSide,
    // so 2700 at 50 percent gives 1350.
    const double factor = percent > 0 ? percent / 100.0 : 1.0;
    return static_cast<int>(std::clamp(std::round(length * factor), 0.0, kMaxSide));
  };
  picture->width = scaled(shownWidth, scaleX_);
  picture->height = scaled(shownHeight, scaleY_);
  return picture;
}

}  // namespace quillo::engine
