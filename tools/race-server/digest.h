#pragma once
// MD5 through OpenSSL, as 32 upper-case hexadecimal digits.
#include <string>
#include <string_view>

namespace race_server {

std::string Md5Hex(std::string_view bytes);

}  // namespace race_server
