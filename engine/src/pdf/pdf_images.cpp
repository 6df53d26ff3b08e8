/*
 * Writes each picture a page draws as an image XObject, once per file. writeImages walks a page's
 * layers and skips pictures already in the shared tried set; a JPEG is first tried as it stands
 * through writeJpeg, and any other picture, or a JPEG it refuses, is decoded by Qt in
 * writeDecoded. Object numbers of the written images go into the map that pageContent uses to draw
 * them, and xObjectResources names them /Im<number> in the shared resources.
 */
#include "pdf/pdf_images.h"

#include <QByteArrayView>
#include <QImage>
#include <algorithm>
#include <map>

namespace quillo::engine {
namespace {

std::string imageDictionary(int width, int height, std::string_view colorSpace, int bits) {
  return "/Type/XObject/Subtype/Image/Width " + std::to_string(width) + "/Height " + std::to_string(height) +
         "/ColorSpace/" + std::string(colorSpace) + "/BitsPerComponent " + std::to_string(bits);
}

// A JPEG as it is: PDF readers decode it themselves. Returns its object number, 0 when
// it has to be decoded instead.
int writeJpeg(PdfObjectWriter& pdf, const PictureData& picture) {
  const std::optional<JpegFrame> frame = readJpegFrame(picture.bytes);
  // Anything but 8-bit samples or a frame with no size returns 0, sending the picture to the
  // decoding path.
  if (!frame || frame->bitsPerComponent != 8 || frame->width <= 0 || frame->height <= 0) return 0;
  std::string dictionary;
  if (frame->components == 1) {
    dictionary = imageDictionary(frame->width, frame->height, "DeviceGray", 8);
  } else if (frame->components == 3) {
    dictionary = imageDictionary(frame->width, frame->height, "DeviceRGB", 8);
  } else if (frame->components == 4) {
    dictionary = imageDictionary(frame->width, frame->height, "DeviceCMYK", 8);
    // With the Adobe flag set, the four CMYK components are read inverted, each mapped from 1 down
    // to 0.
    if (frame->adobe) dictionary += "/Decode[1 0 1 0 1 0 1 0]";
  } else {
    return 0;
  }
  const int id = pdf.reserve();
  // The JPEG bytes go in unchanged and are not compressed again.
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
  // The grey check is made on the decoded image before conversion; a grey image then keeps only
  // the red channel of each RGBA pixel.
  const bool gray = image.isGrayscale();
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  const auto width = static_cast<std::size_t>(rgba.width()), height = static_cast<std::size_t>(rgba.height());
  const std::size_t channels = gray ? 1 : 3;
  // A 100 by 50 picture gives 15000 RGB sample bytes or 5000 grey ones, and 5000 alpha bytes.
  std::string samples(width * height * channels, '\0');
  std::string alpha(width * height, '\0');
  bool opaque = true;
  char* out = samples.data();
  for (std::size_t y = 0; y < height; ++y) {
    const uchar* line = rgba.constScanLine(static_cast<int>(y));
    for (std::size_t x = 0; x < width; ++x, line += 4) {
      for (std::size_t c = 0; c < channels; ++c) *out++ = static_cast<char>(line[c]);
      alpha[y * width + x] = static_cast<char>(line[3]);
      opaque = opaque && line[3] == 0xFF;
    }
  }
  std::string dictionary = imageDictionary(rgba.width(), rgba.height(), gray ? "DeviceGray" : "DeviceRGB", 8);
  // The soft mask is written only when some pixel's alpha is below 255.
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

void writeImages(PdfObjectWriter& pdf, const DisplayPage& page, PdfImageNumbers& numbers,
                 std::unordered_set<const PictureData*>& tried) {
  page.forEachLayer([&](const Fragment& part, float, float) {
    for (const ImageItem& item : part.images) {
      const PictureData* picture = item.picture.get();
      // A picture that fails to decode stays in tried, so later pages do not try it again, but has
      // no number, so appendImages skips it.
      if (picture == nullptr || !tried.insert(picture).second) continue;
      int id = picture->format == PictureData::Format::Jpeg ? writeJpeg(pdf, *picture) : 0;
      if (id == 0) id = writeDecoded(pdf, *picture);
      if (id != 0) numbers.emplace(picture, id);
    }
  });
}

std::string xObjectResources(const PdfImageNumbers& images) {
  // Without images the resources get no /XObject entry at all.
  if (images.empty()) return {};
  std::vector<int> ids;
  for (const auto& entry : images) ids.push_back(entry.second);
  // Sorting by object number gives the same order each time, whatever order the unordered map
  // holds.
  std::sort(ids.begin(), ids.end());
  std::string out = "/XObject<<";
  for (const int id : ids) out += "/Im" + std::to_string(id) + ' ' + std::to_string(id) + " 0 R";
  return out + ">>";
}

}  // namespace quillo::engine
