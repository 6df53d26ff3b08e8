#include "paginator.h"

#include <algorithm>

namespace quillo::engine {
namespace {

class Paginator {
 public:
  explicit Paginator(int height) : height_(std::max(1, height)) { pages_.emplace_back(); }

  void run(std::vector<FlowItem>& flow) {
    for (std::size_t i = 0; i < flow.size(); ++i) {
      FlowItem& item = flow[i];
      if (item.breakBefore && !pageEmpty_) newPage();
      if ((i == 0 || !flow[i - 1].keepWithNext) && item.keepWithNext) keepChain(flow, i);
      if (item.row) {
        placeRow(*item.row);
      } else {
        placeBox(item.box);
      }
    }
  }

  std::vector<Fragment> take() { return std::move(pages_); }

 private:
  int remaining() const { return height_ - y_; }

  void newPage() {
    pages_.emplace_back();
    y_ = 0;
    pageEmpty_ = true;
  }

  void keepChain(const std::vector<FlowItem>& flow, std::size_t from) {
    long total = 0;
    std::size_t i = from;
    for (; i < flow.size(); ++i) {
      total += flow[i].height();
      if (total > height_) return;  // cannot be kept together anyway
      if (!flow[i].keepWithNext) break;
      if (i + 1 < flow.size() && flow[i + 1].breakBefore) break;
    }
    if (total > remaining() && !pageEmpty_) newPage();
  }

  void put(Fragment&& content, int h) {
    pages_.back().append(std::move(content), 0, static_cast<float>(y_));
    y_ += h;
    pageEmpty_ = false;
  }

  void placeBox(Box& box) {
    if (box.height > remaining() && !pageEmpty_) newPage();
    put(std::move(box.content), box.height);
  }

  void placeRow(RowLayout& row) {
    while (true) {
      const int h = row.height();
      if (h <= remaining()) break;
      const bool fitsOnEmptyPage = h <= height_;
      if (row.keep && fitsOnEmptyPage) {
        if (pageEmpty_) break;
        newPage();
        continue;
      }
      RowLayout head;
      if (!row.takeTop(remaining(), head, pageEmpty_)) {
        if (pageEmpty_) break;  // nothing to move (an empty row taller than a page)
        newPage();
        continue;
      }
      put(head.draw(), head.height());
      newPage();
    }
    put(row.draw(), row.height());
  }

  int height_;
  int y_ = 0;
  bool pageEmpty_ = true;
  std::vector<Fragment> pages_;
};

}  // namespace

std::vector<Fragment> paginate(std::vector<FlowItem>& flow, int height) {
  Paginator paginator(height);
  paginator.run(flow);
  return paginator.take();
}

}  // namespace quillo::engine
