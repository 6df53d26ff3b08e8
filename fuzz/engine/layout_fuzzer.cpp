// Fuzzes reading and laying out: any bytes must end in pages, never in a crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_environment.h"
#include "layout/layout.h"
#include "rtf/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzEnvironment& environment = fuzzEnvironment();
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  const quillo::engine::Document doc = quillo::engine::readRtf(rtf);
  const auto pages = quillo::engine::layoutDocument(doc, *environment.fonts);
  static_cast<void>(pages);
  return 0;
}
