// The style sheet: paragraph, character and table styles as the reader collects them.
// An entry keeps the formatting words it was written with; once the sheet is read each
// style is resolved on top of the style it is based on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"

namespace quillo::engine {

enum class StyleKind : uint8_t { Paragraph, Character, Table };

struct StyleWord {
  std::string word;
  int param = 0;
  bool hasParam = false;
};

struct Style {
  StyleKind kind = StyleKind::Paragraph;
  int number = 0;
  int basedOn = -1;
  std::vector<StyleWord> words;

  // The style's formats on top of the RTF defaults, and which of their fields the style
  // (or a style it is based on) sets.
  CharFormat chr;
  ParaFormat para;
  uint32_t charFields = 0;
  uint32_t paraFields = 0;
  // What a paragraph that names the style and writes nothing itself takes: the writer
  // repeats a style's own formatting in each of its paragraphs, so of the style's own
  // entry only alignment, line spacing and tab stops; what it has from the styles it is
  // based on; never the font, nor space before and after (engine/README.md).
  CharFormat givenChr;
  ParaFormat givenPara;
};

class StyleSheet {
 public:
  // Applies a style's own words on top of formats.
  using Apply = std::function<void(const std::vector<StyleWord>&, CharFormat&, ParaFormat&)>;

  // Adds a style read from the sheet; the first of one kind and number counts.
  void add(Style style);
  // Resolves the styles added since the last call.
  void resolve(const CharFormat& defaultChar, const Apply& apply);
  // A resolved style, or null.
  const Style* find(StyleKind kind, int number) const;
  bool empty() const { return styles_.empty(); }

  // The fields a style sets, copied into a format; the others stay. With `under`, only
  // fields that still hold its values take the style's: formatting written directly
  // after `under` was applied keeps its own.
  static void applyFields(const Style& style, CharFormat& chr, const CharFormat* under = nullptr);
  static void applyFields(const Style& style, ParaFormat& para, const ParaFormat* under = nullptr);

 private:
  struct Resolved {
    CharFormat chrA, chrB;
    ParaFormat paraA, paraB;
  };
  static void given(Style& style, const CharFormat& defaultChar, const Apply& apply);
  void resolveOne(std::size_t index, int depth, const CharFormat& defaultChar, const Apply& apply);

  std::vector<Style> styles_;
  std::vector<Resolved> resolved_;  // parallel to styles_ while resolving
  std::vector<uint8_t> state_;      // 0 pending, 1 resolving, 2 resolved
  std::map<std::pair<StyleKind, int>, std::size_t> index_;
  std::size_t words_ = 0;
};

}  // namespace quillo::engine
