// The file structure of a PDF: numbered objects, streams, the cross-reference table
// and the trailer, written into one byte buffer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quillo::engine {

// Order of calls: reserve() numbers for objects that others refer to, write each
// object once with object() or stream(), then finish() with the catalog and the
// information dictionary.
class PdfObjectWriter {
 public:
  PdfObjectWriter();
  ~PdfObjectWriter();
  PdfObjectWriter(const PdfObjectWriter&) = delete;
  PdfObjectWriter& operator=(const PdfObjectWriter&) = delete;

  int reserve();
  // An object whose body is `dictionary` (any PDF object text).
  void object(int id, std::string_view body);
  // A stream object; `dictionary` holds the entries besides /Length and /Filter.
  // Compressed with Flate at a fast level when `compress` is set.
  void stream(int id, std::string_view dictionary, std::string_view data, bool compress);
  // The cross-reference table and trailer; returns the whole file.
  std::string finish(int catalog, int info);

 private:
  struct Deflater;
  void begin(int id);
  std::unique_ptr<Deflater> deflater_;  // one compressor for every stream of the file
  std::string out_;
  std::vector<std::size_t> offsets_;  // by object number - 1
};

// A number as PDF writes it: C locale, at most `decimals` digits after the point,
// no trailing zeros.
void appendNumber(std::string& out, double value, int decimals = 3);
// A text string for the information dictionary: literal when ASCII, UTF-16BE otherwise.
void appendTextString(std::string& out, std::u32string_view text);

}  // namespace quillo::engine
