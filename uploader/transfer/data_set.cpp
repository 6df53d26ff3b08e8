#include "uploader/transfer/data_set.h"

#include <algorithm>
#include <string>

namespace uploader {
namespace {

std::string_view Separator() {
  static const std::string separator(kSeparatorLength, '*');
  return separator;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

DataSetPieces SplitDataSet(std::string_view dataSet) {
  DataSetPieces pieces;
  const std::size_t last = dataSet.rfind(Separator());
  if (last != std::string_view::npos) pieces.covered = dataSet.substr(0, last + kSeparatorLength);

  const std::size_t first = dataSet.find(Separator());
  if (first == std::string_view::npos) return pieces;
  pieces.separators = 1;
  pieces.body = dataSet.substr(0, first);

  const std::string_view rest = dataSet.substr(first + kSeparatorLength);
  const std::size_t second = rest.find(Separator());
  if (second == std::string_view::npos) return pieces;
  pieces.separators = 2;
  pieces.top = rest.substr(0, second);
  pieces.checksum = rest.substr(second + kSeparatorLength, kChecksumLength);
  return pieces;
}

std::string_view SkipLeadingControlCharacters(std::string_view answer) {
  const auto text =
      std::find_if(answer.begin(), answer.end(), [](char c) { return static_cast<unsigned char>(c) >= 32; });
  return answer.substr(static_cast<std::size_t>(text - answer.begin()));
}

bool IsErrorText(std::string_view answer) {
  constexpr std::string_view kErrorMark = "hiba";
  if (answer.size() < kErrorMark.size()) return false;
  return std::equal(kErrorMark.begin(), kErrorMark.end(), answer.begin(),
                    [](char mark, char c) { return AsciiLower(c) == mark; });
}

}  // namespace uploader
