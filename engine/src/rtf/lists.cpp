/*
 * Collects RTF list definitions and list overrides as the reader passes their words and bytes,
 * then turns them into labels for list paragraphs. beginList and beginLevel, and beginOverride and
 * beginOverrideLevel, open entries. listWord, the level text and number calls, and overrideWord
 * fill those entries in. finish() decodes each level's raw text in the level's font, so it must
 * run once the font table is known and before label(). label() maps a paragraph's \ls through its
 * override to the list, advances that level's counter for the story and builds one run.
 */
#include "rtf/lists.h"

#include <algorithm>

#include "document/numerals.h"
#include "document/utf8.h"
#include "rtf/codepages.h"
#include "rtf/symbol_fonts.h"

namespace quillo::engine {
namespace {

constexpr std::size_t kMaxLists = 4096;
constexpr std::size_t kMaxLevelText = 256;
constexpr int kMaxStart = 1'000'000;
constexpr char32_t kByteMark = 0x80000000;

// Bytes of a \leveltext, or of the length that leads it, before their font is known.
char32_t markByte(unsigned char byte) { return kByteMark | byte; }
bool isByte(char32_t c) { return (c & kByteMark) != 0; }

// List labels count letters on past zz (aaa …) up to this many, however large the number.
constexpr int kMaxLetterRepeat = 32;

// The character a \leveltext byte or \u stands for in the level's font.
char32_t decodeLevelChar(char32_t c, SymbolFont symbol, int codePage) {
  if (isByte(c)) {
    const auto byte = static_cast<unsigned char>(c & 0xFF);
    return symbol != SymbolFont::None ? decodeSymbolByte(symbol, byte) : decodeByte(codePage, byte);
  }
  // Symbol fonts address their letters in the private area from U+F000.
  if (symbol != SymbolFont::None && ((c >= 0xF020 && c <= 0xF0FF) || (c >= 0x20 && c <= 0xFF)))
    return decodeSymbolByte(symbol, static_cast<unsigned char>(c & 0xFF));
  return c;
}

}  // namespace

bool ListOverride::restarts() const {
  return std::any_of(startAt.begin(), startAt.end(),
                     [](const std::optional<int>& s) { return s.has_value(); });
}

std::string formatListNumber(int numberFormat, int value) {
  switch (numberFormat) {
    case 1:
    case 2:
      if (value > 0 && value < 4000) return romanNumeral(value, numberFormat == 1);
      break;
    case 3:
    case 4:
      if (value > 0) return letterNumeral(value, numberFormat == 3, kMaxLetterRepeat);
      break;
    case 23:
    case 255:
      return {};
    default:
      break;
  }
  return std::to_string(value);
}

void ListTable::beginList() {
  inLevel_ = false;
  if (lists_.size() >= kMaxLists) return;
  // The previous list is now complete, so it joins the index by its id. emplace keeps the first
  // index for a repeated id, which is why the first definition wins.
  if (!lists_.empty()) closedLists_.emplace(lists_.back().id, lists_.size() - 1);
  lists_.emplace_back();
}

void ListTable::beginLevel() {
  inLevel_ = false;
  if (lists_.empty() || lists_.back().levels.size() >= kListLevels) return;
  lists_.back().levels.emplace_back();
  inLevel_ = true;
}

ListLevel* ListTable::currentLevel() { return inLevel_ ? &lists_.back().levels.back() : nullptr; }

bool ListTable::listWord(std::string_view w, int p, bool has) {
  if (w == "listid") {
    if (!lists_.empty()) lists_.back().id = p;
    return true;
  }
  ListLevel* level = currentLevel();
  if (level == nullptr) return false;
  // A word without a number, or with a nonzero one, switches on; a zero, as in \b0, switches off.
  const int on = !has || p != 0 ? 1 : 0;
  if (w == "levelnfc" || w == "levelnfcn")
    level->numberFormat = p;
  else if (w == "leveljc" || w == "leveljcn")
    level->alignment = p == 1 ? Alignment::Center : p == 2 ? Alignment::Right : Alignment::Left;
  else if (w == "levelstartat")
    level->startAt = std::clamp(p, 0, kMaxStart);
  else if (w == "levelnorestart")
    level->noRestart = on != 0;
  else if (w == "levellegal")
    level->legal = on != 0;
  else if (w == "levelfollow")
    level->follow = p == 1 ? LevelFollow::Space : p == 2 ? LevelFollow::Nothing : LevelFollow::Tab;
  else if (w == "f")
    level->font = p;
  else if (w == "fs")
    level->halfPoints = std::clamp(p, 2, 3276);
  else if (w == "b")
    level->bold = on;
  else if (w == "i")
    level->italic = on;
  else if (w == "ul")
    level->underline = on;
  else if (w == "ulnone")
    level->underline = 0;
  else if (w == "li" || w == "lin")
    level->leftIndent = std::clamp(p, -kMaxStart, kMaxStart);
  else if (w == "fi")
    level->firstIndent = std::clamp(p, -kMaxStart, kMaxStart);
  else if (w == "tx")
    level->tab = std::clamp(p, 0, kMaxStart);
  else
    return false;
  return true;
}

void ListTable::levelTextByte(unsigned char byte) {
  if (ListLevel* level = currentLevel(); level != nullptr && level->rawText.size() < kMaxLevelText)
    level->rawText.push_back(markByte(byte));
}

void ListTable::levelTextChar(char32_t c) {
  if (ListLevel* level = currentLevel(); level != nullptr && level->rawText.size() < kMaxLevelText)
    level->rawText.push_back(c);
}

void ListTable::levelNumbersByte(unsigned char byte) {
  ListLevel* level = currentLevel();
  // Each byte is a position in the level text, counted from 1 because position 0 holds the length;
  // ';' separators are skipped.
  if (level == nullptr || byte == ';' || level->numberPositions.size() >= kListLevels) return;
  level->numberPositions.push_back(byte);
}

void ListTable::beginOverride() {
  overrideLevel_ = -1;
  overrideStartAt_ = false;
  if (overrides_.size() >= kMaxLists) return;
  if (!overrides_.empty()) closedOverrides_.emplace(overrides_.back().number, overrides_.size() - 1);
  overrides_.emplace_back();
}

void ListTable::beginOverrideLevel() {
  if (overrides_.empty()) return;
  overrideLevel_ = std::min(overrideLevel_ + 1, kListLevels);
  overrideStartAt_ = false;
}

bool ListTable::overrideWord(std::string_view w, int p) {
  if (overrides_.empty()) return false;
  ListOverride& o = overrides_.back();
  // \ilvl moves the cursor only once an override level has begun. A \levelstartat counts only
  // after \listoverridestartat in the same level, and only while the cursor is below kListLevels.
  if (w == "listid")
    o.listId = p;
  else if (w == "ls")
    o.number = p;
  else if (w == "ilvl" && overrideLevel_ >= 0)
    overrideLevel_ = std::clamp(p, 0, kListLevels - 1);
  else if (w == "listoverridestartat")
    overrideStartAt_ = true;
  else if (w == "levelstartat" && overrideStartAt_ && overrideLevel_ >= 0 && overrideLevel_ < kListLevels)
    o.startAt[static_cast<std::size_t>(overrideLevel_)] = std::clamp(p, 0, kMaxStart);
  else
    return false;
  return true;
}

void ListTable::finish(Document& doc, int codePage) {
  for (ListDef& list : lists_) {
    for (ListLevel& level : list.levels) {
      if (level.rawText.empty()) continue;
      // A charset-2 font reads its bytes through its symbol table when its family has one. Any
      // other font reads them through its code page. A missing font passes charset 1 to
      // codePageForCharset.
      const FontEntry* font = doc.font(level.font);
      const SymbolFont symbol =
          font != nullptr && font->charset == 2 ? symbolFontFor(font->family) : SymbolFont::None;
      const int fontCodePage = codePageForCharset(font != nullptr ? font->charset : 1, codePage);
      // A length beyond the text leaves out the ';' that ends it.
      std::size_t available = level.rawText.size() - 1;
      // Example: rawText holding length 5, then a, b and ';' gives available 3, cut to 2 because
      // the last byte is ';', so the text is "ab".
      if (available > 0 && (level.rawText[0] & 0xFF) >= available && level.rawText.back() == markByte(';'))
        --available;
      const auto length = std::min<std::size_t>(level.rawText[0] & 0xFF, available);
      level.text.clear();
      level.placeholder.clear();
      for (std::size_t i = 1; i <= length; ++i) {
        const char32_t c = level.rawText[i];
        const bool number = std::find(level.numberPositions.begin(), level.numberPositions.end(),
                                      static_cast<int>(i)) != level.numberPositions.end();
        // A number position keeps the level index it names, clamped to the last level, in place of
        // a character; label() replaces it with that level's counter.
        if (number) {
          level.text.push_back(std::min<char32_t>(c & 0xFF, kListLevels - 1));
          level.placeholder.push_back(true);
          continue;
        }
        const char32_t decoded = decodeLevelChar(c, symbol, fontCodePage);
        if (decoded < 0x20 || decoded > 0x10FFFF) continue;
        level.text.push_back(decoded);
        level.placeholder.push_back(false);
      }
      // Raw data is released, so a second finish() finds rawText empty and leaves the level as it
      // is.
      level.rawText = {};
      level.numberPositions = {};
      // A writer that leaves its bullet font out of the font table: the bullet is drawn
      // as a symbol font's characters are, by the face that draws what fonts lack.
      if (level.numberFormat == 23 && level.font >= 0 && doc.font(level.font) == nullptr &&
          doc.fonts.size() < kMaxLists) {
        FontEntry& entry = doc.fonts.emplace_back();
        entry.number = level.font;
        entry.charset = 2;
      }
    }
  }
}

// The first definition of a number counts. The last one may still be read, so it is
// looked up apart from those that are complete.
const ListOverride* ListTable::findOverride(int ls) const {
  // closedOverrides_ only holds overrides that another has followed. The last override is compared
  // directly, because its \ls may come late in its group.
  if (auto it = closedOverrides_.find(ls); it != closedOverrides_.end()) return &overrides_[it->second];
  return !overrides_.empty() && overrides_.back().number == ls ? &overrides_.back() : nullptr;
}

const ListDef* ListTable::findList(int id) const {
  if (auto it = closedLists_.find(id); it != closedLists_.end()) return &lists_[it->second];
  return !lists_.empty() && lists_.back().id == id ? &lists_.back() : nullptr;
}

const ListLevel* ListTable::level(int ls, int level) const {
  const ListOverride* o = findOverride(ls);
  const ListDef* list = o != nullptr ? findList(o->listId) : nullptr;
  if (list == nullptr || level < 0 || level >= static_cast<int>(list->levels.size())) return nullptr;
  return &list->levels[static_cast<std::size_t>(level)];
}

bool ListTable::label(int story, const ParaFormat& para, const CharFormat& mark, const Document& doc,
                      std::vector<Run>& out) {
  const ListOverride* o = findOverride(para.list);
  const ListDef* list = o != nullptr ? findList(o->listId) : nullptr;
  const int at = para.listLevel;
  if (list == nullptr || at < 0 || at >= static_cast<int>(list->levels.size())) return false;
  const auto startOf = [&](std::size_t k) {
    if (o->startAt[k]) return *o->startAt[k];
    return k < list->levels.size() ? list->levels[k].startAt : 1;
  };

  // An override that restarts numbering counts on its own; others share their list's.
  const int64_t key = o->restarts() ? (int64_t{1} << 32) + o->number : int64_t{list->id};
  Counters& counters = counters_[static_cast<std::size_t>(std::clamp(story, 0, 2))][key];
  const auto current = static_cast<std::size_t>(at);
  // The first label at a level takes the start value, and each later one adds 1, capped at twice
  // kMaxStart; e.g. a start of 3 gives 3, 4, 5.
  counters.value[current] = counters.seen[current] ? counters.value[current] + 1 : startOf(current);
  counters.value[current] = std::min(counters.value[current], kMaxStart * 2);
  counters.seen[current] = true;
  // Deeper levels start over at their next label unless they are marked noRestart.
  for (std::size_t k = current + 1; k < kListLevels; ++k) {
    if (k < list->levels.size() && list->levels[k].noRestart) continue;
    counters.seen[k] = false;
  }

  const ListLevel& level = list->levels[current];
  std::string text;
  for (std::size_t i = 0; i < level.text.size(); ++i) {
    if (!level.placeholder[i]) {
      appendUtf8(text, level.text[i]);
      continue;
    }
    const auto k = static_cast<std::size_t>(level.text[i]);
    // A placeholder for a level not yet seen shows that level's start; e.g. a level-1 label before
    // any level-0 label shows level 0's start.
    const int value = counters.seen[k] ? counters.value[k] : startOf(k);
    int format = k < list->levels.size() ? list->levels[k].numberFormat : 0;
    // Legal numbering writes every placeholder in decimal, except format 255, which still gives
    // nothing.
    if (level.legal && format != 255) format = 0;
    text += formatListNumber(format, value);
  }
  if (level.follow == LevelFollow::Tab)
    text += '\t';
  else if (level.follow == LevelFollow::Space)
    text += ' ';

  // The label starts from the paragraph mark's format. A negative level setting keeps the mark's
  // value, and the level's font is taken only when the document has it.
  CharFormat format = mark;
  if (level.font >= 0 && doc.font(level.font) != nullptr) format.font = level.font;
  if (level.halfPoints > 0) format.halfPoints = level.halfPoints;
  if (level.bold >= 0) format.bold = level.bold != 0;
  if (level.italic >= 0) format.italic = level.italic != 0;
  if (level.underline >= 0) format.underline = level.underline != 0 ? kUnderlineSingle : kUnderlineNone;
  out.clear();
  out.push_back(Run{format, std::move(text), {}});
  return true;
}

}  // namespace quillo::engine
