#include "uploader/transfer/race_identifier.h"

#include "uploader/transfer/working_files.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

bool IsSkippedInNumber(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the bytes of a number from content, dropping the ones it skips.
class NumberReader {
 public:
  explicit NumberReader(std::string_view content) : content_(content) {}

  // Next byte that is not skipped, or '\0' at the end.
  char Peek() {
    while (at_ < content_.size() && IsSkippedInNumber(content_[at_])) ++at_;
    return at_ < content_.size() ? content_[at_] : '\0';
  }
  void Advance() { ++at_; }

  std::string Digits() {
    std::string digits;
    while (IsDigit(Peek())) {
      digits += Peek();
      Advance();
    }
    return digits;
  }

 private:
  std::string_view content_;
  std::size_t at_ = 0;
};

std::string WithoutLeadingZeros(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

std::string WithoutTrailingZeros(std::string digits) {
  const std::size_t last = digits.find_last_not_of('0');
  return last == std::string::npos ? std::string() : digits.substr(0, last + 1);
}

std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string LeadingNumberText(std::string_view content) {
  NumberReader reader(content);
  bool negative = false;
  if (reader.Peek() == '-' || reader.Peek() == '+') {
    negative = reader.Peek() == '-';
    reader.Advance();
  }
  const std::string whole = WithoutLeadingZeros(reader.Digits());
  std::string fraction;
  if (reader.Peek() == '.') {
    reader.Advance();
    fraction = WithoutTrailingZeros(reader.Digits());
  }
  const bool zero = whole == "0" && fraction.empty();
  std::string text = (negative && !zero) ? "-" : "";
  text += whole;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string RaceIdFromCommandLine(std::string_view commandLine) {
  constexpr std::string_view kMarker = "download:";
  const std::size_t marker = commandLine.find(kMarker);
  if (marker != std::string_view::npos) return std::string(commandLine.substr(marker + kMarker.size()));
  constexpr std::size_t kNinthCharacter = 8;
  if (commandLine.size() <= kNinthCharacter) return std::string();
  return std::string(commandLine.substr(kNinthCharacter));
}

std::string RaceIdentifier(const std::optional<std::string>& numberFile, std::string_view commandLine) {
  if (numberFile) return TrimBlanks(LeadingNumberText(*numberFile));
  return TrimBlanks(RaceIdFromCommandLine(commandLine));
}

std::string RaceIdentifierFromWorkingDirectory(std::string_view commandLine) {
  std::optional<std::string> numberFile;
  if (const auto path = FindWorkingFile("engszam.txt")) numberFile = ReadFileContent(*path, false);
  return RaceIdentifier(numberFile, commandLine);
}

}  // namespace uploader
