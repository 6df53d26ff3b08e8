#include "users.h"

#include <fstream>
#include <sstream>

namespace race_server {

std::optional<Users> Users::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  content << in.rdbuf();
  return Parse(content.str());
}

Users Users::Parse(std::string_view content) {
  Users users;
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view line = content.substr(0, end);
    content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos) continue;
    users.passwords_[std::string(line.substr(0, tab))] = std::string(line.substr(tab + 1));
  }
  return users;
}

bool Users::Accepts(const std::string& userName, const std::string& password) const {
  const auto it = passwords_.find(userName);
  return it != passwords_.end() && it->second == password;
}

}  // namespace race_server
