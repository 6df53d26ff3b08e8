// Feeds arbitrary bytes through a whole job: page set-up, header, footer and body are
// the pieces of the input between the separators "\x1C\x1C" (missing pieces are empty).
// Each input is converted as a normal and as an international job, which also runs the
// markup check; its files go to one temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "quillo/job/convert_job.h"
#include "quillo/job/messages.h"
#include "quillo/job/text_file.h"
#include "quillo/markup/check_markup.h"

namespace {

constexpr std::string_view kSeparator = "\x1C\x1C";

class SilentMessages final : public quillo::MessageSink {
 public:
  void Show(std::string_view) override {}
};

class CheckFolder {
 public:
  CheckFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillo-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    m_Path = pattern;
  }
  ~CheckFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
  }
  const std::filesystem::path& Path() const { return m_Path; }

 private:
  std::filesystem::path m_Path;
};

std::string_view NextPiece(std::string_view& rest) {
  const size_t end = rest.find(kSeparator);
  const std::string_view piece = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kSeparator.size());
  return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static SilentMessages silent;
  static quillo::ScopedMessageSink installed(silent);
  static CheckFolder folder;

  std::string_view rest(reinterpret_cast<const char*>(data), size);
  quillo::JobTexts texts;
  texts.page = NextPiece(rest);
  texts.header = NextPiece(rest);
  texts.footer = NextPiece(rest);
  texts.body = rest;

  const auto writeCheckFile = [](std::string_view name, std::string_view text) {
    quillo::WriteTextFile(folder.Path() / name, text);
  };
  for (const bool international : {false, true}) {
    const std::string rtf = quillo::ConvertJob(texts, international, writeCheckFile);
    if (!rtf.starts_with(texts.page) || !rtf.ends_with(" }")) std::abort();
  }
  // A failed check always says why.
  const quillo::MarkupCheckResult check = quillo::CheckMarkupText(texts.body);
  if (!check.passed && check.log.empty()) std::abort();
  return 0;
}
