/*
 * Reads hyphenation pattern files into a map from a lowercase letter string to the values between
 * its letters, and finds a word's break points by matching every substring of the word, wrapped in
 * dots, against that map and keeping the highest value at each gap. Hyphenation loads one
 * HyphenationPatterns per language id on first request and keeps it, a null one included.
 * hyphenated splits UTF-8 text into runs of letters, passes each run to breaks and writes a soft
 * hyphen after each break point.
 */
#include "layout/hyphenation.h"

#include <QChar>
#include <algorithm>
#include <fstream>
#include <utility>

#include "document/document.h"
#include "document/utf8.h"

namespace quillo::engine {
namespace {

// Windows language ids and the locale names pattern files go by.
constexpr std::pair<int, const char*> kLocales[] = {
    {1038, "hu_HU"}, {1033, "en_US"}, {2057, "en_GB"}, {3081, "en_AU"}, {4105, "en_CA"}, {1031, "de_DE"},
    {3079, "de_AT"}, {2055, "de_CH"}, {1036, "fr_FR"}, {1040, "it_IT"}, {1034, "es_ES"}, {3082, "es_ES"},
    {1045, "pl_PL"}, {1029, "cs_CZ"}, {1051, "sk_SK"}, {1060, "sl_SI"}, {1050, "hr_HR"}, {1048, "ro_RO"},
    {1049, "ru_RU"}, {1058, "uk_UA"}, {1026, "bg_BG"}, {1043, "nl_NL"}, {1053, "sv_SE"}, {1030, "da_DK"},
    {1044, "nb_NO"}, {2068, "nn_NO"}, {1035, "fi_FI"}, {1046, "pt_BR"}, {2070, "pt_PT"}, {1061, "et_EE"},
    {1062, "lv_LV"}, {1063, "lt_LT"}, {1032, "el_GR"}, {1055, "tr_TR"}, {1027, "ca_ES"}};

// QChar holds one UTF-16 unit, so code points above it come back unchanged.
char32_t lower(char32_t c) { return c < 0x10000 ? QChar(static_cast<char16_t>(c)).toLower().unicode() : c; }

// Code points above one UTF-16 unit never count as letters, so they end a word.
bool isLetter(char32_t c) { return c < 0x10000 && QChar(static_cast<char16_t>(c)).isLetter(); }

std::u32string decoded(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) out.push_back(nextUtf8(text, at));
  return out;
}

}  // namespace

bool HyphenationPatterns::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  if (!in || !std::getline(in, line)) return false;
  // The first line names the file's character set: only UTF-8 files are read.
  if (line.rfind("UTF-8", 0) != 0) return false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '%' || line[0] == '#') continue;
    if (line.rfind("LEFTHYPHENMIN", 0) == 0 || line.rfind("RIGHTHYPHENMIN", 0) == 0) {
      // Both keywords are read from offset 14; the value is clamped to 2..8, so an unreadable or
      // zero value gives 2.
      const std::size_t value = static_cast<std::size_t>(std::max(1, std::atoi(line.c_str() + 14)));
      (line[0] == 'L' ? leftMin_ : rightMin_) = std::max<std::size_t>(2, std::min<std::size_t>(value, 8));
      continue;
    }
    // Other keywords, and patterns that change the letters around a break (written
    // with a slash), are left out: the plain patterns alone still give sound breaks.
    if (line.find('/') != std::string::npos ||
        (line[0] >= 'A' && line[0] <= 'Z' && line.find(' ') != std::string::npos))
      continue;
    const std::u32string pattern = decoded(line.substr(0, line.find_first_of(" \t")));
    std::u32string letters;
    // Values has one slot more than letters, values[k] standing for the gap before letter k: "a1b"
    // gives letters "ab" and values {0, 1, 0}.
    std::vector<uint8_t> values(1, 0);
    for (const char32_t c : pattern) {
      if (c >= U'0' && c <= U'9') {
        values.back() = static_cast<uint8_t>(c - U'0');
      } else {
        letters.push_back(lower(c));
        values.push_back(0);
      }
    }
    if (letters.empty()) continue;
    longest_ = std::max(longest_, letters.size());
    // A later line with the same letters replaces the earlier one.
    patterns_[letters] = std::move(values);
  }
  return !patterns_.empty();
}

std::vector<std::size_t> HyphenationPatterns::breaks(std::u32string_view word) const {
  std::vector<std::size_t> out;
  // With the defaults a word needs 4 characters; break points then run from after character
  // leftMin_ - 1 to leaving rightMin_ characters after, so a 6-letter word may break only after
  // its characters 1, 2 or 3.
  if (word.size() < leftMin_ + rightMin_) return out;
  // The dots at both edges let patterns written with '.' match only at a word's start or end.
  std::u32string dotted = U".";
  for (const char32_t c : word) dotted.push_back(lower(c));
  dotted.push_back(U'.');
  // values[i]: the highest pattern value between dotted[i - 1] and dotted[i].
  std::vector<uint8_t> values(dotted.size() + 1, 0);
  std::u32string key;
  for (std::size_t from = 0; from < dotted.size(); ++from) {
    key.clear();
    for (std::size_t to = from; to < dotted.size() && to - from < longest_; ++to) {
      key.push_back(dotted[to]);
      const auto found = patterns_.find(key);
      if (found == patterns_.end()) continue;
      // A pattern found at `from` adds its value k to the gap before dotted[from + k], keeping the
      // maximum across patterns.
      for (std::size_t k = 0; k < found->second.size(); ++k)
        values[from + k] = std::max(values[from + k], found->second[k]);
    }
  }
  // An odd value between word characters i - 1 and i lets the word break after i - 1.
  for (std::size_t i = leftMin_; i + rightMin_ <= word.size(); ++i)
    if (values[i + 1] % 2 == 1) out.push_back(i - 1);
  return out;
}

const HyphenationPatterns* Hyphenation::patterns(int language) {
  auto it = byLanguage_.find(language);
  if (it != byLanguage_.end()) return it->second.get();
  std::unique_ptr<HyphenationPatterns> loaded;
  for (const auto& [id, locale] : kLocales) {
    if (id != language) continue;
    const std::string name(locale);
    // The full locale's file first, then the two-letter one: for 2055, hyph_de_CH.dic, then
    // hyph_de.dic.
    for (const std::string& file : {name, name.substr(0, 2)}) {
      auto patterns = std::make_unique<HyphenationPatterns>();
      if (patterns->load(folder_ + "/hyph_" + file + ".dic")) {
        loaded = std::move(patterns);
        break;
      }
    }
    break;
  }
  // A language without patterns is stored as null, so its files are tried only once.
  return byLanguage_.emplace(language, std::move(loaded)).first->second.get();
}

std::string Hyphenation::hyphenated(std::string_view text, int language) {
  const HyphenationPatterns* found = patterns(language);
  if (found == nullptr) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  std::u32string word;
  // Breaks come in ascending order, so one pass with `next` places every soft hyphen; an empty
  // word writes nothing.
  const auto flush = [&] {
    const std::vector<std::size_t> breaks = found->breaks(word);
    std::size_t next = 0;
    for (std::size_t i = 0; i < word.size(); ++i) {
      appendUtf8(out, word[i]);
      if (next < breaks.size() && breaks[next] == i) {
        appendUtf8(out, kSoftHyphen);
        ++next;
      }
    }
    word.clear();
  };
  // Letters gather into the word; any other character ends it and is copied as is.
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = nextUtf8(text, at);
    if (isLetter(c)) {
      word.push_back(c);
      continue;
    }
    flush();
    appendUtf8(out, c);
  }
  // Text ending in a letter still holds its last word here.
  flush();
  return out;
}

}  // namespace quillo::engine
