#include "uploader/transfer/answer_message.h"

#include <algorithm>

#include "uploader/transfer/transfer_messages.h"

namespace uploader {
namespace {

// The length of the beginning of text that stays within both limits; CR LF, a lone CR and a
// lone LF each end a line.
std::size_t ShownLength(std::string_view text) {
  const std::size_t limit = std::min(text.size(), kAnswerMessageMaxCharacters);
  std::size_t lines = 1;
  for (std::size_t i = 0; i < limit; ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    if (++lines > kAnswerMessageMaxLines) return i + 1;
  }
  return limit;
}

}  // namespace

std::string AnswerMessage(std::string_view answer) {
  const std::size_t shown = ShownLength(answer);
  if (shown == answer.size()) return std::string(answer);
  std::string message(answer.substr(0, shown));
  // The cut may fall after a line's end or inside one; the note always stands apart.
  while (!message.empty() && (message.back() == '\r' || message.back() == '\n')) message.pop_back();
  const std::string shownCount = std::to_string(message.size());
  message += "\r\n\r\n";
  message += kAnswerCutBefore;
  message += std::to_string(answer.size());
  message += kAnswerCutMiddle;
  message += shownCount;
  message += kAnswerCutAfter;
  return message;
}

}  // namespace uploader
