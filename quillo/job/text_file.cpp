#include "quillo/job/text_file.h"

#include <string>
#include <utility>

#include "platform/files/read_file.h"
#include "platform/files/replace_file.h"
#include "quillo/job/code_page.h"
#include "quillo/job/messages.h"

namespace quillo {

namespace {

void ShowFileError(std::string_view message, const platform::FileFailure& failure) {
  std::string text(message);
  text += failure.path.string();
  text += "\r\n";
  text += failure.description;
  ShowMessage(text);
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& path, bool convert) {
  platform::FileContent content = platform::ReadWholeFile(path);
  if (content.failure) {
    ShowFileError(kReadErrorMessage, *content.failure);
    return {};
  }
  if (convert) ConvertCodePage(content.bytes);
  return std::move(content.bytes);
}

void WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  if (const auto failure = platform::ReplaceFile(path, text)) ShowFileError(kWriteErrorMessage, *failure);
}

}  // namespace quillo
