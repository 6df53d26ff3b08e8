// Windows-1250, the code page of every text inside quillo, and Unicode: used where text
// leaves the program for a terminal or a window. Bytes the code page leaves undefined
// become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

char16_t Windows1250ToUnicode(unsigned char byte);

std::string Windows1250ToUtf8(std::string_view text);

}  // namespace quillo
