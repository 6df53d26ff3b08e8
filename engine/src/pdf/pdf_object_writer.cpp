/*
 * Builds a PDF file in one string, object by object. reserve() hands out 1-based object numbers,
 * begin() records the byte offset where each object starts, and finish() turns those offsets into
 * the cross-reference table and trailer before handing back the buffer. Streams go through a
 * single Deflater that is set up once and reset for each stream, and are stored uncompressed when
 * compression is off or fails. appendNumber and appendTextString format numbers and information
 * strings for callers throughout the PDF code.
 */
#include "pdf/pdf_object_writer.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace quillo::engine {
namespace {

// Level 1: content streams of text positions compress nearly as well as at the
// default level in a fraction of the time.
constexpr int kCompressionLevel = 1;
// zlib counts in 32 bits; anything larger is stored uncompressed.
constexpr std::size_t kMaxStream = 0x7FFFFFFF;

// Four hex digits of the low 16 bits, for the UTF-16BE text strings below.
void appendHex4(std::string& out, unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

}  // namespace

// A zlib stream set up once and reset for each PDF stream: setting one up costs more
// than compressing a small page.
struct PdfObjectWriter::Deflater {
  z_stream zs{};
  bool ready = false;
  std::string packed;

  // When setting up fails, ready stays false and every stream is stored uncompressed.
  Deflater() { ready = deflateInit(&zs, kCompressionLevel) == Z_OK; }
  ~Deflater() {
    if (ready) deflateEnd(&zs);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // False when zlib fails; the data is then stored as it is.
  bool compress(std::string_view data) {
    if (!ready || deflateReset(&zs) != Z_OK) return false;
    // deflateBound gives the largest output possible, so a single deflate call with Z_FINISH has
    // room to finish the stream.
    packed.resize(deflateBound(&zs, static_cast<uLong>(data.size())));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(packed.data());
    zs.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&zs, Z_FINISH) != Z_STREAM_END) return false;
    // After deflateReset, total_out counts only this stream's output.
    packed.resize(zs.total_out);
    return true;
  }
};

PdfObjectWriter::PdfObjectWriter() : deflater_(std::make_unique<Deflater>()) {
  // The second line is a comment of bytes above 127, marking the file as binary for transfer
  // tools.
  out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

PdfObjectWriter::~PdfObjectWriter() = default;

int PdfObjectWriter::reserve() {
  // The first number handed out is 1, since object 0 belongs to the cross-reference table's free
  // entry; offsets_ holds number n at index n - 1.
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void PdfObjectWriter::begin(int id) {
  // The offset is the buffer's length before the "n 0 obj" line, which the cross-reference table
  // records.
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
  // Compression is asked for only for data up to kMaxStream; when it fails the raw data is written
  // and /Filter is left out.
  const bool flate = compress && data.size() <= kMaxStream && deflater_->compress(data);
  const std::string_view body = flate ? std::string_view(deflater_->packed) : data;
  begin(id);
  out_ += "<<";
  out_ += dictionary;
  out_ += "/Length ";
  // /Length counts the bytes actually written, compressed or not.
  out_ += std::to_string(body.size());
  if (flate) out_ += "/Filter/FlateDecode";
  out_ += ">>\nstream\n";
  out_ += body;
  out_ += "\nendstream\nendobj\n";
}

std::string PdfObjectWriter::finish(int catalog, int info) {
  const std::size_t xref = out_.size();
  // Entries run from object 0, the free entry with generation 65535, to the last reserved number,
  // so the count is one more than the numbers reserved.
  out_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n0000000000 65535 f \n";
  char line[24];
  for (std::size_t offset : offsets_) {
    // Each entry is exactly 20 bytes: a ten-digit offset, a five-digit generation, "n" and a
    // two-character line end.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out_ += line;
  }
  out_ += "trailer\n<</Size " + std::to_string(offsets_.size() + 1) + "/Root " + std::to_string(catalog) +
          " 0 R/Info " + std::to_string(info) + " 0 R>>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  // The buffer is moved out, so the writer holds no file after finishing.
  return std::move(out_);
}

void appendNumber(std::string& out, double value, int decimals) {
  // Infinite and NaN values are written as 0; decimals outside 0 to 6 are clamped into that range.
  if (!std::isfinite(value)) value = 0;
  decimals = std::clamp(decimals, 0, 6);
  static constexpr int64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const double scaled = std::round(std::fabs(value) * static_cast<double>(kScale[decimals]));
  if (scaled >= 1e15) {  // beyond any page; keeps the integer arithmetic below exact
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
    out.append(buffer, error == std::errc() ? end : buffer);
    return;
  }
  auto units = static_cast<int64_t>(scaled);
  // A value that rounds to zero is written "0", never "-0".
  if (units == 0) {
    out += '0';
    return;
  }
  if (value < 0) out += '-';
  // With value 12.3456 and two decimals: 1235 units, whole part 12, fraction 35, giving "12.35";
  // 2.5 with three decimals gives 2500 units, fraction 500 trimmed to 5, giving "2.5".
  int64_t fraction = units % kScale[decimals];
  char whole[24];
  out.append(whole, std::to_chars(whole, whole + sizeof whole, units / kScale[decimals]).ptr);
  if (fraction == 0) return;
  int digits = decimals;
  while (fraction % 10 == 0) fraction /= 10, --digits;
  char text[8];
  for (int i = digits - 1; i >= 0; --i, fraction /= 10) text[i] = static_cast<char>('0' + fraction % 10);
  out += '.';
  out.append(text, static_cast<std::size_t>(digits));
}

// Printable ASCII becomes a literal string with parentheses and backslashes escaped; anything else
// makes the whole text a UTF-16BE hex string after the FEFF byte-order mark: "Café" becomes
// <FEFF00430061006600E9>.
void appendTextString(std::string& out, std::u32string_view text) {
  bool ascii = true;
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
    // Characters above U+FFFF become surrogate pairs, and values past U+10FFFF become U+FFFD.
    if (c >= 0x10000 && c <= 0x10FFFF) {
      appendHex4(out, 0xD800 + ((c - 0x10000) >> 10));
      appendHex4(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      appendHex4(out, c <= 0xFFFF ? static_cast<unsigned>(c) : 0xFFFDu);
    }
  }
  out += '>';
}

}  // namespace quillo::engine
