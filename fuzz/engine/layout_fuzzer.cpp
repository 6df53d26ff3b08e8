// Fuzzes reading and laying out: any bytes must end in pages, never in a crash or hang.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "quillo_engine/font_book.h"
#include "quillo_engine/layout.h"
#include "quillo_engine/rtf_reader.h"

namespace {

struct Environment {
  Environment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
    fonts = std::make_unique<quillo::engine::FontBook>();
  }
  int argc = 1;
  char name[8] = "fuzzer";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app;
  std::unique_ptr<quillo::engine::FontBook> fonts;  // faces stay loaded between inputs
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment environment;
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  const quillo::engine::Document doc = quillo::engine::readRtf(rtf);
  const auto pages = quillo::engine::layoutDocument(doc, *environment.fonts);
  return pages.empty() ? 0 : 0;
}
