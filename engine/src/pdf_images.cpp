/*
 * Writes each distinct picture the display pages draw into the PDF as an image XObject, then names
 * those objects for a page's resources. writeImages visits each PictureData pointer once. For a
 * JPEG it first tries writeJpeg, which embeds the file unchanged under DCTDecode when
 * readJpegFrame finds a usable frame. Otherwise it uses writeDecoded, which decodes the picture
 * with Qt into raw samples plus an optional soft mask. The resulting map from picture to object
 * number feeds xObjectResources. The numbers come from pdf.reserve(), so they only hold for that
 * writer's output.
 */
#include "pdf_images.h"

#include <QByteArrayView>
#include <QImage>
#include <algorithm>
#include <map>

namespace quillo::engine {
namespace {

unsigned byteAt(std::string_view bytes, std::size_t i) { return static_cast<unsigned char>(bytes[i]); }

// Gives the dictionary entries without the surrounding << >>, which stream() adds along with
// /Length; e.g. (10, 20, "DeviceRGB", 8) gives /Type/XObject/Subtype/Image/Width 10/Height
// 20/ColorSpace/DeviceRGB/BitsPerComponent 8.
std::string imageDictionary(int width, int height, std::string_view colorSpace, int bits) {
  return "/Type/XObject/Subtype/Image/Width " + std::to_string(width) + "/Height " + std::to_string(height) +
         "/ColorSpace/" + std::string(colorSpace) + "/BitsPerComponent " + std::to_string(bits);
}

// A JPEG as it is: PDF readers decode it themselves. Returns its object number, 0 when
// it has to be decoded instead.
int writeJpeg(PdfObjectWriter& pdf, const PictureData& picture) {
  const std::optional<JpegFrame> frame = readJpegFrame(picture.bytes);
  // Only 8-bit frames with a positive size are embedded unchanged; a missing frame or any other
  // case returns 0, so the caller decodes the picture instead.
  if (!frame || frame->bitsPerComponent != 8 || frame->width <= 0 || frame->height <= 0) return 0;
  std::string dictionary;
  if (frame->components == 1) {
    dictionary = imageDictionary(frame->width, frame->height, "DeviceGray", 8);
  } else if (frame->components == 3) {
    dictionary = imageDictionary(frame->width, frame->height, "DeviceRGB", 8);
  } else if (frame->components == 4) {
    dictionary = imageDictionary(frame->width, frame->height, "DeviceCMYK", 8);
    // With an Adobe marker the CMYK values are stored inverted, so the Decode array maps each of
    // the four components from 1 down to 0.
    if (frame->adobe) dictionary += "/Decode[1 0 1 0 1 0 1 0]";
  } else {
    return 0;
  }
  const int id = pdf.reserve();
  pdf.stream(id, dictionary + "/Filter/DCTDecode", picture.bytes, false);
  return id;
}

// Any other picture decoded into 8-bit grey or RGB samples, its alpha channel (when
// not opaque throughout) as a soft mask. Returns its object number, 0 when it does not
// decode.
int writeDecoded(PdfObjectWriter& pdf, const PictureData& picture) {
  const QImage image =
      QImage::fromData(QByteArrayView(picture.bytes.data(), static_cast<qsizetype>(picture.bytes.size())));
  if (image.isNull()) return 0;
  // Grey is judged on the source image, because every picture is then converted to RGBA8888 so the
  // loop can read four bytes per pixel; for grey only the first byte is kept.
  const bool gray = image.isGrayscale();
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  const auto width = static_cast<std::size_t>(rgba.width()), height = static_cast<std::size_t>(rgba.height());
  const std::size_t channels = gray ? 1 : 3;
  std::string samples(width * height * channels, '\0');
  std::string alpha(width * height, '\0');
  bool opaque = true;
  char* out = samples.data();
  for (std::size_t y = 0; y < height; ++y) {
    const uchar* line = rgba.constScanLine(static_cast<int>(y));
    for (std::size_t x = 0; x < width; ++x, line += 4) {
      for (std::size_t c = 0; c < channels; ++c) *out++ = static_cast<char>(line[c]);
      alpha[y * width + x] = static_cast<char>(line[3]);
      // opaque stays true only while every alpha byte is 0xFF; a single translucent pixel turns
      // the whole alpha plane into a mask.
      opaque = opaque && line[3] == 0xFF;
    }
  }
  std::string dictionary = imageDictionary(rgba.width(), rgba.height(), gray ? "DeviceGray" : "DeviceRGB", 8);
  // The mask is written first as its own grey image, so that the picture's dictionary can refer to
  // it by number.
  if (!opaque) {
    const int mask = pdf.reserve();
    pdf.stream(mask, imageDictionary(rgba.width(), rgba.height(), "DeviceGray", 8), alpha, true);
    dictionary += "/SMask " + std::to_string(mask) + " 0 R";
  }
  const int id = pdf.reserve();
  pdf.stream(id, dictionary, samples, true);
  return id;
}

}  // namespace

std::optional<JpegFrame> readJpegFrame(std::string_view bytes) {
  if (bytes.size() < 4 || byteAt(bytes, 0) != 0xFF || byteAt(bytes, 1) != 0xD8) return std::nullopt;
  JpegFrame frame;
  std::size_t at = 2;
  while (at + 4 <= bytes.size()) {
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
    // The big-endian length counts its own two bytes but not the marker. The segment is therefore
    // length − 2 bytes from at + 4, and the next marker sits at at + 2 + length; e.g. length 17 at
    // offset 2 puts it at 21.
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

// seen is keyed on the PictureData pointer, so a picture shared by several items or pages is
// written once; emplace's second is false on a repeat.
PdfImageNumbers writeImages(PdfObjectWriter& pdf, const std::vector<DisplayPage>& pages) {
  PdfImageNumbers numbers;
  std::map<const PictureData*, bool> seen;
  for (const DisplayPage& page : pages) {
    for (const ImageItem& item : page.content.images) {
      const PictureData* picture = item.picture.get();
      if (picture == nullptr || !seen.emplace(picture, true).second) continue;
      int id = picture->format == PictureData::Format::Jpeg ? writeJpeg(pdf, *picture) : 0;
      if (id == 0) id = writeDecoded(pdf, *picture);
      if (id != 0) numbers.emplace(picture, id);
    }
  }
  return numbers;
}

// The numbers are sorted so the entry has the same order on every run, whatever the unordered
// map's iteration order; e.g. {7, 3} gives /XObject<</Im3 3 0 R/Im7 7 0 R>>.
std::string xObjectResources(const PdfImageNumbers& images) {
  if (images.empty()) return {};
  std::vector<int> ids;
  for (const auto& entry : images) ids.push_back(entry.second);
  std::sort(ids.begin(), ids.end());
  std::string out = "/XObject<<";
  for (const int id : ids) out += "/Im" + std::to_string(id) + ' ' + std::to_string(id) + " 0 R";
  return out + ">>";
}

}  // namespace quillo::engine
