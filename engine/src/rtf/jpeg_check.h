// Whether a JPEG's data decodes, checked before a PDF carries it as it is: a reader
// decodes it itself and may refuse the whole file over a picture that does not.
#pragma once

#include <string_view>

namespace quillo::engine {

// True when the data decodes from its headers to the end of its last scan. Damage within
// the scan that a decoder can step over is allowed; data that ends before the image does
// or breaks the structure is not. Decodes at an eighth of the size, one row at a time.
bool jpegDecodes(std::string_view bytes);

}  // namespace quillo::engine
