// Windows-1250, the code page of every text inside both programs, and Unicode: used where
// text leaves for a window or a terminal and where it comes back. The five bytes the code
// page leaves undefined (0x81 0x83 0x88 0x90 0x98) stand for the C1 control of the same
// value, so that any byte string, a scrambled password included, survives the round trip.
#pragma once

#include <string>
#include <string_view>

namespace quillo::platform {

// The character that byte stands for. Below 0x80 the code page is ASCII.
char16_t Windows1250ToUnicode(unsigned char byte);

// The byte that stands for character, or "?" when the code page lacks it.
char UnicodeToWindows1250(char32_t character);

std::string Windows1250ToUtf8(std::string_view text);

// Each character as its byte; a character the code page lacks, and each malformed UTF-8
// sequence (its longest well-formed start), becomes "?".
std::string Utf8ToWindows1250(std::string_view text);

}  // namespace quillo::platform
