// Feeds arbitrary bytes through a whole job: page set-up, header, footer and body are
// the pieces of the input between the separators "\x1C\x1C" (missing pieces are empty).
// Each input is converted as a normal and as an international job, which also runs the
// markup check; its files are kept in memory (the file writer has its own tests).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "quillo/job/convert_job.h"
#include "quillo/markup/check_markup.h"

namespace {

constexpr std::string_view kSeparator = "\x1C\x1C";

std::string_view NextPiece(std::string_view& rest) {
  const size_t end = rest.find(kSeparator);
  const std::string_view piece = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kSeparator.size());
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  quillo::JobTexts texts;
  texts.page = NextPiece(rest);
  texts.header = NextPiece(rest);
  texts.footer = NextPiece(rest);
  texts.body = rest;

  std::string log;
  std::string source;
  const auto writeCheckFile = [&log, &source](std::string_view name, std::string_view text) {
    (name == quillo::kCheckLogFile ? log : source) = text;
  };
  for (const bool international : {false, true}) {
    const std::string rtf = quillo::ConvertJob(texts, international, writeCheckFile);
    if (!rtf.starts_with(texts.page) || !rtf.ends_with(" }")) std::abort();
  }
  // A failed check always says why, and keeps the body it examined.
  if (!source.empty() && (log.empty() || source != texts.body)) std::abort();
  return 0;
}
