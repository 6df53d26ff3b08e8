// Automatic hyphenation: where a word may break, from the hyphenation patterns of its
// language as the system keeps them (libhyphen's pattern files, /usr/share/hyphen).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quillo::engine {

// Patterns of one language, read once. Order of calls: load() a pattern file, then ask
// for the break points of words.
class HyphenationPatterns {
 public:
  // False when the file cannot be read or holds no pattern it understands.
  bool load(const std::string& path);

  // After which of a word's characters it may break; empty where it may not at all.
  std::vector<std::size_t> breaks(std::u32string_view word) const;

 private:
  std::unordered_map<std::u32string, std::vector<uint8_t>> patterns_;
  std::size_t longest_ = 0;
  std::size_t leftMin_ = 2;
  std::size_t rightMin_ = 2;
};

// The patterns of each language a document asks for, by Windows language id; none for a
// language without a pattern file.
class Hyphenation {
 public:
  explicit Hyphenation(std::string folder = "/usr/share/hyphen") : folder_(std::move(folder)) {}

  const HyphenationPatterns* patterns(int language);
  // UTF-8 text with a soft hyphen at every place its words may break.
  std::string hyphenated(std::string_view text, int language);

 private:
  std::string folder_;
  std::map<int, std::unique_ptr<HyphenationPatterns>> byLanguage_;
};

}  // namespace quillo::engine
