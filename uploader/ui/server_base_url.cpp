#include "uploader/ui/server_base_url.h"

#include "platform/files/find_file.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

std::string RemoveCrLfPairs(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    kept += text[i];
  }
  return kept;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string WithoutOneTrailingSlash(std::string_view text) {
  if (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

std::string TrimServerBaseUrl(std::string_view fileText) {
  const std::string joined = RemoveCrLfPairs(fileText);
  return WithoutOneTrailingSlash(TrimBlanks(joined));
}

std::string ServerBaseUrl(std::string_view configuredDefault) {
  const auto file = quillo::platform::FindFileIgnoringCase(".", kServerUrlFileName);
  if (!file) return WithoutOneTrailingSlash(configuredDefault);
  return TrimServerBaseUrl(ReadFileContent(file->string(), false));
}

}  // namespace uploader
