// Numbered and bulleted lists: the definitions of \listtable and \listoverridetable as
// the reader meets them, and the label (number or bullet) each list paragraph gets.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

namespace quillo::engine {

constexpr int kListLevels = 9;

enum class LevelFollow { Tab, Space, Nothing };

struct ListLevel {
  int numberFormat = 0;  // \levelnfc
  int startAt = 1;
  bool noRestart = false;
  bool legal = false;  // every number of the label shown as a decimal
  LevelFollow follow = LevelFollow::Tab;
  Alignment alignment = Alignment::Left;  // \leveljc
  // \leveltext as written: the length, then characters; bytes are decoded with the
  // level's font once the table is complete. Bytes keep bit 31 set until then.
  std::vector<char32_t> rawText;
  std::vector<int> numberPositions;  // \levelnumbers: offsets into rawText
  std::u32string text;               // decoded; a placeholder is the level number 0..8
  std::vector<bool> placeholder;     // per character of text
  // Formatting of the label; -1 where the level leaves it to the paragraph.
  int font = -1;
  int halfPoints = -1;
  int bold = -1;
  int italic = -1;
  int underline = -1;
  std::optional<int> leftIndent;
  std::optional<int> firstIndent;
  std::optional<int> tab;
};

struct ListDef {
  int id = 0;
  std::vector<ListLevel> levels;  // at most kListLevels
};

struct ListOverride {
  int number = 0;  // \ls
  int listId = 0;
  std::array<std::optional<int>, kListLevels> startAt{};
  bool restarts() const;
};

// Builds the tables while the reader walks them, then numbers paragraphs in document
// order. Every count is bounded; broken definitions give no label rather than fail.
class ListTable {
 public:
  // \listtable
  void beginList();
  void beginLevel();
  // A control word inside \list or \listlevel; false when it means nothing here.
  bool listWord(std::string_view word, int param, bool hasParam);
  void levelTextByte(unsigned char byte);
  void levelTextChar(char32_t c);
  void levelNumbersByte(unsigned char byte);
  // \listoverridetable
  void beginOverride();
  void beginOverrideLevel();
  bool overrideWord(std::string_view word, int param);

  // Decodes the level texts once the font table and the list table are known. A
  // bullet's font missing from the table is added as a symbol font.
  void finish(Document& doc, int codePage);
  bool empty() const { return lists_.empty(); }

  // The label of a paragraph of list override `ls` at `level`, counted in the order of
  // calls for one story; false when the paragraph belongs to no known list.
  bool label(int story, const ParaFormat& para, const CharFormat& mark, const Document& doc,
             std::vector<Run>& out);
  // Indents and the tab stop a list level gives a paragraph that sets none of its own.
  const ListLevel* level(int ls, int level) const;

 private:
  struct Counters {
    std::array<int, kListLevels> value{};
    std::array<bool, kListLevels> seen{};
  };

  const ListOverride* findOverride(int ls) const;
  const ListDef* findList(int id) const;
  ListLevel* currentLevel();

  std::vector<ListDef> lists_;
  std::vector<ListOverride> overrides_;
  // Index by \listid and \ls of all but the last definition, which may still change.
  std::map<int, std::size_t> closedLists_;
  std::map<int, std::size_t> closedOverrides_;
  bool inLevel_ = false;
  int overrideLevel_ = -1;
  bool overrideStartAt_ = false;                         // the override level restarts its numbering
  std::array<std::map<int64_t, Counters>, 3> counters_;  // per story
};

// A number in a \levelnfc format: decimal, Roman, letters; empty for "none".
std::string formatListNumber(int numberFormat, int value);

}  // namespace quillo::engine
