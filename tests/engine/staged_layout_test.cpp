// The layout in steps: its first page early where that page cannot change any more, and
// in the end the very pages of the layout in one go.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "layout/layout.h"
#include "quillo_engine/engine.h"
#include "rtf/rtf_reader.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;
using test::drawnLines;
using test::Laid;

// `count` paragraphs, each on a page of its own.
std::string pages(int count) {
  std::string body;
  for (int i = 1; i <= count; ++i) body += "\\pard Page " + std::to_string(i) + " text\\par\\page\n";
  return body;
}

std::string texts(Laid& laid, int page) {
  std::string all;
  for (const test::DrawnLine& line : drawnLines(laid, page))
    all += std::to_string(line.y) + " " + line.text + "\n";
  return all;
}

TEST(StagedLayout, FirstPageEarlyThenTheSamePagesAsInOneGo) {
  const struct {
    const char* name;
    std::string footer;
    bool early;  // the first page comes before the rest
  } cases[] = {
      {"no fields", "{\\footer\\pard Footer\\par}", true},
      {"page number", "{\\footer\\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}", true},
      {"page count", "{\\footer\\pard of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}", false},
      // Not a footer: a first page whose footnote and page border stand on it before the rest.
      {"footnote",
       "\\pgbrdrt\\brdrs\\brdrw10\\pard Noted{\\chftn{\\footnote\\pard{\\chftn} The note\\par}}\\par\\page\n",
       true},
  };
  for (const auto& c : cases) {
    const std::string rtf = document(c.footer + pages(40));
    Laid whole;
    test::layOut(rtf, whole);
    ASSERT_GE(whole.pages.size(), 40u) << c.name;

    const Document doc = readRtf(rtf);
    Laid staged;
    StagedLayout layout(doc, staged.fonts);
    EXPECT_EQ(layout.advanceToPages(1), !c.early) << c.name;
    EXPECT_EQ(layout.firstPage().has_value(), c.early) << c.name;
    if (c.early) {
      staged.pages = {*layout.firstPage()};
      test::flattenShared(staged.pages);
      EXPECT_EQ(texts(staged, 0), texts(whole, 0)) << c.name;
    }
    int slices = 0;
    while (!layout.advanceFor(std::chrono::nanoseconds(1))) ++slices;
    if (c.early) {
      EXPECT_GT(slices, 10) << c.name;  // one block at least per slice
    }
    staged.pages = layout.takePages();
    test::flattenShared(staged.pages);
    ASSERT_EQ(staged.pages.size(), whole.pages.size()) << c.name;
    for (int p = 0; p < static_cast<int>(whole.pages.size()); p += 7)
      EXPECT_EQ(texts(staged, p), texts(whole, p)) << c.name << " page " << p;
  }
}

TEST(StagedLayout, RenderedDocumentFinishesWhatACallNeeds) {
  const std::string rtf = document(pages(30));
  const auto shortDoc = RenderedDocument::firstPagesFirst(document(pages(3)));
  EXPECT_TRUE(shortDoc->laidOut());
  EXPECT_EQ(shortDoc->pageCount(), RenderedDocument(document(pages(3))).pageCount());
  const int count = RenderedDocument(rtf).pageCount();
  ASSERT_GE(count, 30);

  const auto first = RenderedDocument::firstPagesFirst(rtf);
  EXPECT_FALSE(first->laidOut());
  ASSERT_NE(first->page(0), nullptr);
  EXPECT_FALSE(first->laidOut());  // the first page is there already
  EXPECT_EQ(first->pageCount(), count);
  EXPECT_TRUE(first->laidOut());

  const auto sliced = RenderedDocument::firstPagesFirst(rtf);
  while (!sliced->layOutFor(std::chrono::milliseconds(0))) {
  }
  EXPECT_EQ(sliced->pageCount(), count);
}

}  // namespace
}  // namespace quillo::engine
