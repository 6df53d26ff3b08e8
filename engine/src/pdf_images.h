// Pictures written into a PDF as image XObjects, each once however often it is drawn.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf_object_writer.h"
#include "quillo_engine/display_list.h"

namespace quillo::engine {

// Object numbers of the pictures' image XObjects, named /Im<object number> in a page's
// resources.
using PdfImageNumbers = std::unordered_map<const PictureData*, int>;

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

// Writes every picture the pages draw; a picture that does not decode is left out.
PdfImageNumbers writeImages(PdfObjectWriter& pdf, const std::vector<DisplayPage>& pages);

// The /XObject entry of a resources dictionary ("" when there are no images).
std::string xObjectResources(const PdfImageNumbers& images);

}  // namespace quillo::engine
