#include "layout/layout.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "layout/block_layout.h"
#include "layout/layout_context.h"
#include "layout/paginator.h"

namespace quillo::engine {
namespace {

constexpr int kMinPaper = 720;
constexpr int kMaxPaper = 288000;  // 200 inches, the largest PDF page
constexpr int kMinColumn = 360;

int paperSide(int value, int fallback) {
  if (value <= 0) return fallback;
  return std::clamp(value, kMinPaper, kMaxPaper);
}

// Shrinks two opposite margins proportionally so that at least `minimum` remains.
std::pair<int, int> fitMargins(int a, int b, int paper, int minimum) {
  a = std::max(0, a);
  b = std::max(0, b);
  const int room = paper - minimum;
  if (a + b <= room) return {a, b};
  if (room <= 0 || a + b == 0) return {0, 0};
  const double scale = static_cast<double>(room) / (a + b);
  return {static_cast<int>(a * scale), static_cast<int>(b * scale)};
}

Fragment stack(Flow& flow, int& height) {
  Fragment out;
  height = 0;
  for (FlowItem& item : flow.items) {
    if (item.row) {
      out.append(item.row->takeDrawing(), 0, static_cast<float>(height));
      height += item.row->height();
    } else {
      out.append(std::move(item.box.content), 0, static_cast<float>(height));
      height += item.box.height;
    }
  }
  return out;
}

// Exactly the room a page's parts need: room left by growth would be lost on every one
// of tens of thousands of pages.
void reserveFor(Fragment& out, std::initializer_list<const Fragment*> parts) {
  std::size_t runs = 0, rules = 0;
  for (const Fragment* part : parts) {
    runs += part->glyphRuns.size();
    rules += part->rules.size();
  }
  out.glyphRuns.reserve(runs);
  out.rules.reserve(rules);
}

}  // namespace

PageGeometry pageGeometry(const PageSetup& page) {
  PageGeometry g;
  g.paperWidth = paperSide(page.paperWidth, 12240);
  g.paperHeight = paperSide(page.paperHeight, 15840);
  if (page.landscape && g.paperWidth < g.paperHeight) std::swap(g.paperWidth, g.paperHeight);
  const auto [left, right] = fitMargins(page.marginLeft, page.marginRight, g.paperWidth, kMinColumn);
  const auto [top, bottom] = fitMargins(page.marginTop, page.marginBottom, g.paperHeight, kMinColumn);
  g.left = left;
  g.width = g.paperWidth - left - right;
  g.bodyTop = top;
  g.bodyBottom = g.paperHeight - bottom;
  g.headerTop = std::clamp(page.headerY, 0, g.paperHeight / 2);
  g.footerBottom = g.paperHeight - std::clamp(page.footerY, 0, g.paperHeight / 2);
  return g;
}

std::vector<DisplayPage> layoutDocument(const Document& doc, FontBook& fonts) {
  LayoutContext context(doc, fonts);
  const PageGeometry g = pageGeometry(doc.page);

  Flow headerFlow, footerFlow;
  layoutBlocks(doc.header, g.width, 0, context, headerFlow);
  layoutBlocks(doc.footer, g.width, 0, context, footerFlow);
  int headerHeight = 0, footerHeight = 0;
  const Fragment header = stack(headerFlow, headerHeight);
  const Fragment footer = stack(footerFlow, footerHeight);

  // A tall header or footer pushes the body, but never below a minimal body height.
  int bodyTop = std::max(g.bodyTop, g.headerTop + headerHeight);
  int bodyBottom = std::min(g.bodyBottom, g.footerBottom - footerHeight);
  if (bodyBottom - bodyTop < kMinColumn) {
    bodyTop = g.bodyTop;
    bodyBottom = g.bodyBottom;
  }

  // The body goes onto pages while it is laid out, so that its lines are not all held
  // twice, once in the flow and once on the pages.
  Paginator paginator(bodyBottom - bodyTop);
  Flow bodyFlow;
  bodyFlow.listener = [&paginator](std::deque<FlowItem>& items) { paginator.place(items); };
  layoutBlocks(doc.body, g.width, 0, context, bodyFlow);
  paginator.finish(bodyFlow.items);
  std::vector<Fragment> bodies = paginator.take();

  std::vector<DisplayPage> pages;
  pages.reserve(bodies.size());
  const auto left = static_cast<float>(g.left);
  for (Fragment& body : bodies) {
    DisplayPage page;
    page.width = g.paperWidth;
    page.height = g.paperHeight;
    reserveFor(page.content, {&header, &body, &footer});
    page.content.append(header, left, static_cast<float>(g.headerTop));
    page.content.append(std::move(body), left, static_cast<float>(bodyTop));
    page.content.append(footer, left, static_cast<float>(g.footerBottom - footerHeight));
    pages.push_back(std::move(page));
  }
  return pages;
}

}  // namespace quillo::engine
