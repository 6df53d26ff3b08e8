#pragma once
// The pieces of a downloaded race data set: body, separator, top, separator, checksum. A
// separator is a run of 80 "*"; a longer run holds one at its start (first search) and one at
// its end (last search).
#include <cstddef>
#include <string_view>

namespace uploader {

inline constexpr std::size_t kSeparatorLength = 80;
inline constexpr std::size_t kChecksumLength = 32;

// Views into the data set that SplitDataSet was given; valid as long as it is.
struct DataSetPieces {
  std::size_t separators = 0;  // how many of the two leading separators were found: 0, 1 or 2
  std::string_view covered;    // from the start through the last separator; what the checksum covers
  std::string_view body;       // before the first separator
  std::string_view top;        // between the first and the second separator
  std::string_view checksum;   // up to 32 characters after the second separator
};

DataSetPieces SplitDataSet(std::string_view dataSet);

// The answer without the bytes below code 32 that precede the base64 text.
std::string_view SkipLeadingControlCharacters(std::string_view answer);

// An error text of the server: its first four characters are "hiba" in any letter case.
bool IsErrorText(std::string_view answer);

}  // namespace uploader
