// Page breaks. The test page's body is 8000 twips high; a 10 pt Arial line is 230.
#include <gtest/gtest.h>

#include <string>

#include "layout/layout.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;
using test::drawnLines;
using test::Laid;
using test::pageHas;

std::string lines(int count, const std::string& prefix = "line") {
  std::string out;
  for (int i = 1; i <= count; ++i) out += "\\pard " + prefix + std::to_string(i) + "\\par";
  return out;
}

TEST(PaginationTest, FillsPagesWithWholeLines) {
  Laid laid;
  test::layOut(document(lines(60)), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_EQ(drawnLines(laid, 0).size(), 34u);  // 34 * 230 = 7820 <= 8000
  EXPECT_TRUE(pageHas(laid, 1, "line35"));
}

TEST(PaginationTest, PageBreakStartsANewPage) {
  Laid laid;
  test::layOut(document("\\pard one\\par\\page\\pard two\\par"), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_TRUE(pageHas(laid, 0, "one"));
  EXPECT_TRUE(pageHas(laid, 1, "two"));
}

TEST(PaginationTest, PageBreakInsideAParagraphSplitsIt) {
  Laid laid;
  test::layOut(document("\\pard before\\page after\\par"), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_TRUE(pageHas(laid, 0, "before"));
  EXPECT_TRUE(pageHas(laid, 1, "after"));
}

TEST(PaginationTest, KeepWithNextTakesTheHeadingToTheNextPage) {
  Laid laid;
  test::layOut(document(lines(33) + "\\pard\\keepn Heading\\par\\pard Text one\\par"), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_TRUE(pageHas(laid, 1, "Heading"));
  EXPECT_TRUE(pageHas(laid, 1, "Text one"));
}

TEST(PaginationTest, KeepHoldsTheLinesOfAParagraphTogether) {
  Laid laid;
  test::layOut(document(lines(32) + "\\pard\\keep a\\line b\\line c\\line d\\line e\\par"), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_TRUE(pageHas(laid, 1, "a"));
  EXPECT_TRUE(pageHas(laid, 1, "e"));
}

TEST(PaginationTest, WidowAndOrphanControlKeepTwoLinesTogether) {
  Laid laid;
  // 33 lines fill the page but one; a five-line paragraph may not leave one line behind.
  test::layOut(document(lines(33) + "\\pard a\\line b\\line c\\line d\\line e\\par"), laid);
  EXPECT_TRUE(pageHas(laid, 1, "a"));
  Laid widow;
  // Four lines fit: the last line may not stand alone, so two move over.
  test::layOut(document(lines(30) + "\\pard a\\line b\\line c\\line d\\line e\\par"), widow);
  EXPECT_TRUE(pageHas(widow, 0, "c"));
  EXPECT_TRUE(pageHas(widow, 1, "d"));
  Laid off;
  test::layOut(document(lines(30) + "\\pard\\nowidctlpar a\\line b\\line c\\line d\\line e\\par"), off);
  EXPECT_TRUE(pageHas(off, 0, "d"));
  EXPECT_TRUE(pageHas(off, 1, "e"));
}

std::string tallRow(bool keep) {
  std::string cell;
  for (int i = 1; i <= 10; ++i) cell += "r" + std::to_string(i) + "\\line ";
  return std::string("\\trowd") + (keep ? "\\trkeep" : "") + "\\cellx4000 \\pard\\intbl " + cell +
         "\\cell\\row";
}

TEST(PaginationTest, RowSplitsBetweenTheLinesOfItsCells) {
  Laid laid;
  test::layOut(document(lines(30) + tallRow(false)), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_TRUE(pageHas(laid, 0, "r1"));
  EXPECT_TRUE(pageHas(laid, 1, "r10"));
}

TEST(PaginationTest, KeptRowMovesWhole) {
  Laid laid;
  test::layOut(document(lines(30) + tallRow(true)), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_TRUE(pageHas(laid, 1, "r1"));
  EXPECT_TRUE(pageHas(laid, 1, "r10"));
}

TEST(PaginationTest, HeaderAndFooterOnEveryPage) {
  Laid laid;
  test::layOut(document("{\\header\\pard Head\\par}{\\footer\\pard Foot\\par}" + lines(60)), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  for (int page = 0; page < 2; ++page) {
    const auto drawn = drawnLines(laid, page);
    EXPECT_EQ(drawn.front().text, "Head");
    EXPECT_EQ(drawn.back().text, "Foot");
  }
}

TEST(PaginationTest, TallHeaderPushesTheBodyDown) {
  Laid laid;
  std::string header = "{\\header";
  for (int i = 0; i < 8; ++i) header += "\\pard h\\par";
  header += "}";
  test::layOut(document(header + "\\pard body\\par", "\\headery500"), laid);
  const auto drawn = drawnLines(laid, 0);
  ASSERT_EQ(drawn.size(), 9u);
  EXPECT_EQ(drawn.back().text, "body");
  EXPECT_GT(drawn.back().y, 500 + 8 * 230);
}

TEST(PaginationTest, PageGeometryUsesRtfDefaultsAndSaneLimits) {
  const PageGeometry defaults = pageGeometry(PageSetup{});
  EXPECT_EQ(defaults.paperWidth, 12240);
  EXPECT_EQ(defaults.paperHeight, 15840);
  EXPECT_EQ(defaults.left, 1800);
  EXPECT_EQ(defaults.width, 12240 - 3600);
  EXPECT_EQ(defaults.bodyTop, 1440);
  EXPECT_EQ(defaults.bodyBottom, 15840 - 1440);
  EXPECT_EQ(defaults.headerTop, 720);
  EXPECT_EQ(defaults.footerBottom, 15840 - 720);

  PageSetup odd;
  odd.paperWidth = 0;        // none: the default
  odd.paperHeight = 566929;  // 10 metres: the largest PDF page
  odd.marginLeft = 9000;
  odd.marginRight = 9000;  // wider than the paper: shrunk
  const PageGeometry g = pageGeometry(odd);
  EXPECT_EQ(g.paperWidth, 12240);
  EXPECT_EQ(g.paperHeight, 288000);
  EXPECT_GE(g.width, 360);
}

}  // namespace
}  // namespace quillo::engine
