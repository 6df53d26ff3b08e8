// Fuzzes reading, laying out and writing the PDF: any bytes must end in a PDF file (or in
// the writer declining a face), never in a crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_environment.h"
#include "layout/layout.h"
#include "pdf/pdf_export.h"
#include "rtf/rtf_reader.h"

namespace {

// Large inputs and long documents only repeat what small ones reach, more slowly.
constexpr size_t kMaxInput = 64 * 1024;
constexpr size_t kMaxPages = 8;

// A reader finds every object through the cross-reference table: each entry must point
// at its own "N 0 obj", and startxref at the table.
bool crossReferencesHold(const std::string& pdf) {
  const std::size_t start = pdf.rfind("startxref\n");
  if (start == std::string::npos) return false;
  const std::size_t xref = std::strtoull(pdf.c_str() + start + 10, nullptr, 10);
  if (pdf.compare(xref, 5, "xref\n") != 0) return false;
  const std::size_t count = std::strtoull(pdf.c_str() + xref + 7, nullptr, 10);
  std::size_t entry = pdf.find('\n', xref + 5) + 1 + 20;  // past "0 N" and the free entry
  for (std::size_t id = 1; id < count; ++id, entry += 20) {
    if (entry + 20 > pdf.size()) return false;
    const std::size_t offset = std::strtoull(pdf.c_str() + entry, nullptr, 10);
    const std::string header = std::to_string(id) + " 0 obj\n";
    if (offset >= pdf.size() || pdf.compare(offset, header.size(), header) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnvironment& environment = fuzzEnvironment();
  if (size > kMaxInput) return 0;
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  const quillo::engine::Document doc = quillo::engine::readRtf(rtf);
  auto pages = quillo::engine::layoutDocument(doc, *environment.fonts);
  if (pages.size() > kMaxPages) pages.resize(kMaxPages);
  quillo::engine::PdfInfo info;
  info.title = std::string(rtf.substr(0, 32));  // arbitrary bytes in the information too
  const auto pdf = quillo::engine::exportPdf(pages, *environment.fonts, info, "<x/>");
  if (pdf && !crossReferencesHold(*pdf)) std::abort();
  return 0;
}
