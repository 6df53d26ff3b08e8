#include "uploader/transfer/data_set.h"

#include <string.h>

#include <algorithm>

namespace uploader {
namespace {

constexpr char kStar = '*';

// Start of the first run of kSeparatorLength stars at or after from. Linear in the text, so that
// an answer full of shorter runs cannot make the search quadratic.
std::size_t FindSeparator(std::string_view text, std::size_t from) {
  std::size_t at = text.find(kStar, from);
  while (at != std::string_view::npos) {
    std::size_t end = at;
    while (end < text.size() && text[end] == kStar && end - at < kSeparatorLength) ++end;
    if (end - at == kSeparatorLength) return at;
    at = text.find(kStar, end);
  }
  return std::string_view::npos;
}

// Start of the last kSeparatorLength stars in a row, as a search from the end finds them.
std::size_t FindLastSeparator(std::string_view text) {
  std::size_t end = text.size();
  while (end >= kSeparatorLength) {
    const void* star = ::memrchr(text.data(), kStar, end);
    if (star == nullptr) return std::string_view::npos;
    const std::size_t runEnd = static_cast<std::size_t>(static_cast<const char*>(star) - text.data()) + 1;
    std::size_t runStart = runEnd;
    while (runStart > 0 && text[runStart - 1] == kStar && runEnd - runStart < kSeparatorLength) --runStart;
    if (runEnd - runStart == kSeparatorLength) return runStart;
    end = runStart;
  }
  return std::string_view::npos;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

DataSetPieces SplitDataSet(std::string_view dataSet) {
  DataSetPieces pieces;
  const std::size_t last = FindLastSeparator(dataSet);
  if (last != std::string_view::npos) pieces.covered = dataSet.substr(0, last + kSeparatorLength);

  const std::size_t first = FindSeparator(dataSet, 0);
  if (first == std::string_view::npos) return pieces;
  pieces.separators = 1;
  pieces.body = dataSet.substr(0, first);

  const std::size_t topBegin = first + kSeparatorLength;
  const std::size_t second = FindSeparator(dataSet, topBegin);
  if (second == std::string_view::npos) return pieces;
  pieces.separators = 2;
  pieces.top = dataSet.substr(topBegin, second - topBegin);
  pieces.checksum = dataSet.substr(second + kSeparatorLength, kChecksumLength);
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
