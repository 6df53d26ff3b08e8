// Reading the arguments of bracket commands: the characters from a position up to the
// next "]". A command whose "]" never comes takes everything up to the end of the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quillo {

// The characters of `text` from `from` up to, not including, the next "]" (or the end).
std::string_view ArgumentUpToBracket(std::string_view text, size_t from);

// The decimal digits among `argument` read as a number, clamped to the 16-bit range;
// nullopt when the argument holds no digit.
std::optional<int16_t> CollectDigits(std::string_view argument);

// CollectDigits(ArgumentUpToBracket(text, start)) for every start, in order; the starts
// must ascend. Arguments that share one "]" overlap, so reading each on its own would
// take time growing with the square of a line of such commands; these are read once,
// from the right.
std::vector<std::optional<int16_t>> CollectDigitsOfArguments(std::string_view text,
                                                             std::span<const size_t> starts);

// Keeps digits and "-" and reads the kept text as an optionally negative number
// ("5-3" is 5, "-" alone is 0); nullopt when nothing was kept. Clamped to 16 bits.
std::optional<int16_t> CollectSignedDigits(std::string_view argument);

// Letter-case folding of Windows-1250 text, for names compared without regard to case.
char UpperCase1250(char c);
bool EqualIgnoringCase1250(std::string_view a, std::string_view b);

}  // namespace quillo
