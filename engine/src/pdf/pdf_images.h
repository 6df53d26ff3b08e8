// Pictures written into a PDF as image XObjects, each once however often it is drawn.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "layout/display_list.h"
#include "pdf/pdf_object_writer.h"
#include "rtf/jpeg_frame.h"

namespace quillo::engine {

// Object numbers of the pictures' image XObjects, named /Im<object number> in a page's
// resources.
using PdfImageNumbers = std::unordered_map<const PictureData*, int>;

// Writes the pictures the page draws that are not in `tried` yet, and adds them there; a
// picture that does not decode is left out of `numbers`.
void writeImages(PdfObjectWriter& pdf, const DisplayPage& page, PdfImageNumbers& numbers,
                 std::unordered_set<const PictureData*>& tried);

// The /XObject entry of a resources dictionary ("" when there are no images).
std::string xObjectResources(const PdfImageNumbers& images);

}  // namespace quillo::engine
