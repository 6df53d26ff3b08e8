#pragma once
// The accounts the server accepts, from a file of lines "user TAB password" (Windows-1250, LF
// or CR LF line ends; lines without a tab are ignored).
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace race_server {

class Users {
 public:
  static std::optional<Users> Load(const std::string& path);
  static Users Parse(std::string_view content);
  bool Accepts(const std::string& userName, const std::string& password) const;

 private:
  std::map<std::string, std::string> passwords_;
};

}  // namespace race_server
