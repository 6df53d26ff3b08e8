#pragma once
// Windows-1250 is the code page of every text inside the uploader; these convert at the
// edges (window, standard error). A character Windows-1250 lacks becomes "?".
#include <string>
#include <string_view>

namespace uploader {

std::string Cp1250ToUtf8(std::string_view text);
std::string Utf8ToCp1250(std::string_view text);

}  // namespace uploader
