#include "layout/footnotes.h"

#include "layout/block_layout.h"

namespace quillo::engine {
namespace {

std::string roman(int n, bool upper) {
  static constexpr std::pair<int, const char*> kDigits[] = {
      {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
      {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
  std::string out;
  for (const auto& [value, digits] : kDigits)
    for (; n >= value; n -= value) out += digits;
  if (upper)
    for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

std::string noteNumber(int note, const Document& doc) {
  if (note <= 0 || static_cast<std::size_t>(note) > doc.footnotes.size()) return {};
  const Footnote& footnote = doc.footnotes[static_cast<std::size_t>(note) - 1];
  const int n = footnote.number;
  switch (footnote.endnote ? doc.endnoteFormat : doc.footnoteFormat) {
    case NumberFormat::LowerRoman:
    case NumberFormat::UpperRoman:
      if (n >= 1 && n < 4000)
        return roman(n,
                     (footnote.endnote ? doc.endnoteFormat : doc.footnoteFormat) == NumberFormat::UpperRoman);
      break;
    case NumberFormat::LowerLetter:
    case NumberFormat::UpperLetter:
      if (n >= 1 && n <= 26 * 40) {
        const bool upper =
            (footnote.endnote ? doc.endnoteFormat : doc.footnoteFormat) == NumberFormat::UpperLetter;
        return std::string(static_cast<std::size_t>((n - 1) / 26 + 1),
                           static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26));
      }
      break;
    case NumberFormat::Decimal:
      break;
  }
  return std::to_string(n);
}

std::shared_ptr<const Box> layoutFootnotes(const std::vector<int>& notes, int width, LayoutContext& context) {
  const Document& doc = context.doc();
  Flow flow;
  for (const int note : notes) {
    if (note <= 0 || static_cast<std::size_t>(note) > doc.footnotes.size()) continue;
    const Footnote& footnote = doc.footnotes[static_cast<std::size_t>(note) - 1];
    if (!footnote.endnote) layoutBlocks(footnote.blocks, width, 1, context, flow);
  }
  if (flow.items.empty()) return nullptr;
  auto box = std::make_shared<Box>();
  for (FlowItem& item : flow.items) {
    const int h = item.height();
    box->content.append(item.row ? item.row->takeDrawing() : std::move(item.box.content), 0,
                        static_cast<float>(box->height));
    box->height += h;
  }
  return box;
}

// A short rule, as word processors draw it by default: a quarter of the column.
void drawFootnoteSeparator(Fragment& out, float y, int width) {
  const float middle = y + static_cast<float>(kFootnoteSeparator) / 2;
  out.rules.push_back(RuleItem{0, middle, static_cast<float>(width) / 4, middle, 10});
}

}  // namespace quillo::engine
