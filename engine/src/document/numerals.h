// Numerals that list labels, page numbers and note marks share: Roman and letters.
#pragma once

#include <string>

namespace quillo::engine {

// i, ii, … mmmcmxcix; n from 1 to 3999 (callers write others in decimal).
std::string romanNumeral(int n, bool upper);

// a … z, then aa … zz, aaa …: the letter repeated, as word processors count; n from 1. The
// repetition stops at maxRepeat, which bounds the text of a huge n.
std::string letterNumeral(int n, bool upper, int maxRepeat);

}  // namespace quillo::engine
