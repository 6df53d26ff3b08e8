#include "rtf/style_sheet.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace quillo::engine {
namespace {

constexpr std::size_t kMaxStyles = 4096;
constexpr std::size_t kMaxWordsPerStyle = 256;
constexpr std::size_t kMaxWords = 1 << 18;
constexpr int kMaxBasedOnDepth = 16;

// The fields a style can set. A field is set by a style when resolving the style on
// top of two baselines that differ in every field gives the same value.
constexpr auto kCharFields = std::make_tuple(
    &CharFormat::font, &CharFormat::halfPoints, &CharFormat::bold, &CharFormat::italic,
    &CharFormat::underline, &CharFormat::strike, &CharFormat::caps, &CharFormat::script, &CharFormat::hidden,
    &CharFormat::raise, &CharFormat::expand, &CharFormat::color, &CharFormat::background);
constexpr auto kParaFields = std::make_tuple(
    &ParaFormat::alignment, &ParaFormat::leftIndent, &ParaFormat::rightIndent, &ParaFormat::firstIndent,
    &ParaFormat::spaceBefore, &ParaFormat::spaceAfter, &ParaFormat::keep, &ParaFormat::keepNext,
    &ParaFormat::widowControl, &ParaFormat::lineSpacing, &ParaFormat::lineMultiple);

// Values no control word produces.
CharFormat contrastingChar() {
  CharFormat f;
  f.font = INT_MIN;
  f.halfPoints = -1;
  f.bold = true;
  f.italic = true;
  f.underline = static_cast<Underline>(0xFF);
  f.strike = static_cast<Strike>(0xFF);
  f.caps = static_cast<Caps>(0xFF);
  f.script = static_cast<Script>(0xFF);
  f.hidden = true;
  f.raise = INT16_MIN;
  f.expand = INT16_MIN;
  f.color = 0xFEFEFEFE;
  f.background = 0xFEFEFEFE;
  return f;
}

ParaFormat contrastingPara() {
  ParaFormat f;
  f.alignment = static_cast<Alignment>(0x7F);
  f.leftIndent = f.rightIndent = f.firstIndent = f.spaceBefore = f.spaceAfter = f.lineSpacing = INT_MIN;
  f.keep = true;
  f.keepNext = true;
  f.widowControl = false;
  f.lineMultiple = true;
  return f;
}

template <typename Format, typename Fields>
uint32_t sameFields(const Format& a, const Format& b, const Fields& fields) {
  return std::apply(
      [&](auto... member) {
        uint32_t mask = 0;
        uint32_t bit = 1;
        ((mask |= a.*member == b.*member ? bit : 0, bit <<= 1), ...);
        return mask;
      },
      fields);
}

template <typename Format, typename Fields>
void copyFields(const Format& from, Format& to, uint32_t mask, const Fields& fields) {
  std::apply(
      [&](auto... member) {
        uint32_t bit = 1;
        ((mask & bit ? void(to.*member = from.*member) : void(), bit <<= 1), ...);
      },
      fields);
}

}  // namespace

void StyleSheet::add(Style style) {
  if (styles_.size() >= kMaxStyles) return;
  if (style.words.size() > kMaxWordsPerStyle) style.words.resize(kMaxWordsPerStyle);
  if (words_ + style.words.size() > kMaxWords) style.words.clear();
  words_ += style.words.size();
  if (!index_.try_emplace({style.kind, style.number}, styles_.size()).second) return;
  styles_.push_back(std::move(style));
}

void StyleSheet::resolve(const CharFormat& defaultChar, const Apply& apply) {
  resolved_.resize(styles_.size());
  state_.resize(styles_.size(), 0);
  for (std::size_t i = 0; i < styles_.size(); ++i) resolveOne(i, 0, defaultChar, apply);
}

void StyleSheet::resolveOne(std::size_t index, int depth, const CharFormat& defaultChar, const Apply& apply) {
  if (state_[index] != 0) return;
  state_[index] = 1;
  Style& style = styles_[index];
  Resolved& r = resolved_[index];
  // A table style's entry is complete: what it does not write is RTF's default, not its
  // base's (the base of "Table Grid" carries the document's paragraph spacing).
  const bool complete = style.kind == StyleKind::Table;
  r = complete ? Resolved{defaultChar, defaultChar, ParaFormat{}, ParaFormat{}}
               : Resolved{defaultChar, contrastingChar(), ParaFormat{}, contrastingPara()};
  // A base that is missing, too deep or part of a cycle adds nothing.
  if (!complete && style.basedOn >= 0 && style.basedOn != style.number && depth < kMaxBasedOnDepth) {
    if (auto it = index_.find({style.kind, style.basedOn}); it != index_.end()) {
      resolveOne(it->second, depth + 1, defaultChar, apply);
      if (state_[it->second] == 2) r = resolved_[it->second];
    }
    // Normal's line spacing stays Normal's: a style on it that writes none is single spaced, as
    // the writer means by leaving \sl out ("footnote text" and "header" under a 1.08 Normal).
    if (style.kind == StyleKind::Paragraph && style.basedOn == 0) {
      const ParaFormat bare, contrast = contrastingPara();
      r.paraA.lineSpacing = bare.lineSpacing;
      r.paraA.lineMultiple = bare.lineMultiple;
      r.paraB.lineSpacing = contrast.lineSpacing;
      r.paraB.lineMultiple = contrast.lineMultiple;
    }
  }
  apply(style.words, r.chrA, r.paraA);
  apply(style.words, r.chrB, r.paraB);
  style.chr = r.chrA;
  style.para = r.paraA;
  style.charFields = sameFields(r.chrA, r.chrB, kCharFields);
  style.paraFields = sameFields(r.paraA, r.paraB, kParaFields);
  // Tab stops add up rather than replace: a style that has any sets them.
  if (!r.paraA.tabs.empty()) style.paraFields |= 1u << 31;
  given(style, defaultChar, apply);
  state_[index] = 2;
}

void StyleSheet::given(Style& style, const CharFormat& defaultChar, const Apply& apply) {
  // The fields the entry's own words set: the same on two baselines that differ in all.
  CharFormat chrA = defaultChar, chrB = contrastingChar();
  ParaFormat paraA, paraB = contrastingPara();
  apply(style.words, chrA, paraA);
  apply(style.words, chrB, paraB);
  constexpr uint32_t kKept = 1u << 0 | 1u << 9 | 1u << 10;  // alignment, line spacing
  style.givenChr = style.chr;
  style.givenPara = style.para;
  copyFields(defaultChar, style.givenChr, sameFields(chrA, chrB, kCharFields), kCharFields);
  copyFields(ParaFormat{}, style.givenPara, sameFields(paraA, paraB, kParaFields) & ~kKept, kParaFields);
  style.givenChr.font = defaultChar.font;
  style.givenPara.spaceBefore = style.givenPara.spaceAfter = 0;
}

const Style* StyleSheet::find(StyleKind kind, int number) const {
  auto it = index_.find({kind, number});
  if (it == index_.end() || it->second >= state_.size() || state_[it->second] != 2) return nullptr;
  return &styles_[it->second];
}

void StyleSheet::applyFields(const Style& style, CharFormat& chr, const CharFormat* under) {
  const uint32_t open = under != nullptr ? sameFields(chr, *under, kCharFields) : ~0u;
  copyFields(style.chr, chr, style.charFields & open, kCharFields);
}

void StyleSheet::applyFields(const Style& style, ParaFormat& para, const ParaFormat* under) {
  const uint32_t open = under != nullptr ? sameFields(para, *under, kParaFields) : ~0u;
  copyFields(style.para, para, style.paraFields & open, kParaFields);
  const auto sameTabs = [](const std::vector<TabStop>& a, const std::vector<TabStop>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TabStop& x, const TabStop& y) {
      return x.position == y.position && x.kind == y.kind && x.leader == y.leader;
    });
  };
  if ((style.paraFields & (1u << 31)) && (under == nullptr || sameTabs(para.tabs, under->tabs)))
    para.tabs = style.para.tabs;
}

}  // namespace quillo::engine
