/*
 * Builds a PDF file in one string. reserve() hands out object numbers, and object() or stream()
 * may then write those objects in any order, each recording its byte offset. finish() appends the
 * cross-reference table and trailer from the recorded offsets and moves the string out.
 * appendNumber and appendTextString format the numbers and strings that go into object bodies. A
 * reserved number that is never written keeps offset 0 in the table.
 */
#include "pdf_object_writer.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace quillo::engine {
namespace {

// Level 1: content streams of text positions compress nearly as well as at the
// default level in a fraction of the time.
constexpr int kCompressionLevel = 1;

std::string deflated(std::string_view data) {
  // compressBound gives the worst-case size, and compress2 overwrites size with the real length.
  // Any failure returns an empty string, which stream() takes as a sign to store the data raw.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), kCompressionLevel) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

void appendHex4(std::string& out, unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

}  // namespace

PdfObjectWriter::PdfObjectWriter() { out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

int PdfObjectWriter::reserve() {
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void PdfObjectWriter::begin(int id) {
  // Object n's offset lives at index n − 1, matching the xref lines that finish() writes after the
  // free entry 0.
  offsets_[static_cast<std::size_t>(id - 1)] = out_.size();
  out_ += std::to_string(id);
  out_ += " 0 obj\n";
}

void PdfObjectWriter::object(int id, std::string_view body) {
  begin(id);
  out_ += body;
  out_ += "\nendobj\n";
}

void PdfObjectWriter::stream(int id, std::string_view dictionary, std::string_view data, bool compress) {
  std::string packed;
  if (compress) packed = deflated(data);
  const bool flate = compress && !packed.empty();
  const std::string_view body = flate ? std::string_view(packed) : data;
  begin(id);
  out_ += "<<";
  out_ += dictionary;
  out_ += "/Length ";
  out_ += std::to_string(body.size());
  if (flate) out_ += "/Filter/FlateDecode";
  out_ += ">>\nstream\n";
  out_ += body;
  out_ += "\nendstream\nendobj\n";
}

std::string PdfObjectWriter::finish(int catalog, int info) {
  const std::size_t xref = out_.size();
  out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  char line[24];
  for (std::size_t offset : offsets_) {
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out_ += line;
  }
  out_ += "trailer\n<</Size " + std::to_string(offsets_.size() + 1) + "/Root " + std::to_string(catalog) +
          " 0 R/Info " + std::to_string(info) + " 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return std::move(out_);
}

void appendNumber(std::string& out, double value, int decimals) {
  if (!std::isfinite(value)) value = 0;
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (error != std::errc()) {
    out += '0';
    return;
  }
  char* last = end;
  // Trailing zeros and a bare point are cut; e.g. 12.500 at 3 decimals becomes 12.5. -0.0001 at 2
  // decimals prints -0.00, is trimmed to -0 and is then written as 0.
  if (decimals > 0) {
    while (last[-1] == '0') --last;
    if (last[-1] == '.') --last;
  }
  std::string_view text(buffer, static_cast<std::size_t>(last - buffer));
  if (text == "-0") text = "0";
  out += text;
}

void appendTextString(std::string& out, std::u32string_view text) {
  bool ascii = true;
  // Printable ASCII goes into a literal string, with parentheses and backslash escaped. Any other
  // character switches the whole string to UTF-16BE hex with a byte-order mark.
  for (char32_t c : text) ascii = ascii && c >= 0x20 && c < 0x7F;
  if (ascii) {
    out += '(';
    for (char32_t c : text) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += static_cast<char>(c);
    }
    out += ')';
    return;
  }
  out += "<FEFF";
  for (char32_t c : text) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
      // Characters above U+FFFF become a surrogate pair; e.g. U+1F600 minus 0x10000 is 0xF600,
      // which gives D83D then DE00.
      appendHex4(out, 0xD800 + ((c - 0x10000) >> 10));
      appendHex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      appendHex4(out, c <= 0xFFFF ? static_cast<unsigned>(c) : 0xFFFDu);
    }
  }
  out += '>';
}

}  // namespace quillo::engine
