// Sections, page-number fields, header and footer variants, columns and hyperlinks. The
// test page is 10000 twips square with 1000 margins; a 10 pt Arial line is 230 high.
#include <gtest/gtest.h>

#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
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
using test::pageHas;

using test::run;

QString pdfPageText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return run("pdftotext", {"-f", n, "-l", n, "-enc", "UTF-8", pdf, "-"}).simplified();
}

// Page sizes in points, as pdfinfo reports them for each page.
std::vector<QSizeF> pdfPageSizes(const QString& pdf, int pages) {
  const QString info = run("pdfinfo", {"-f", "1", "-l", QString::number(pages), pdf});
  std::vector<QSizeF> sizes;
  const QRegularExpression line("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts");
  for (auto it = line.globalMatch(info); it.hasNext();) {
    const auto match = it.next();
    sizes.emplace_back(match.captured(1).toDouble(), match.captured(2).toDouble());
  }
  return sizes;
}

std::string pages(int count, const std::string& prefix = "body") {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    if (i > 1) out += "\\page";
    out += "\\pard " + prefix + std::to_string(i) + "\\par";
  }
  return out;
}

// The page-number fields of a footer in several spellings: instructions split over
// groups, with switches, and the old \chpgn.
TEST(PageFieldTest, EveryPageShowsItsOwnNumberAndThePageCount) {
  const std::string footer =
      "{\\footer\\pard Page {\\field{\\*\\fldinst {\\rtlch  PA}{GE \\\\* MERGEFORMAT }}{\\fldrslt 4}} of "
      "{\\field{\\*\\fldinst NUMPAGES \\\\* ARABIC}{\\fldrslt 4}} / \\chpgn\\par}";
  QTemporaryDir dir;
  const QString pdf = dir.filePath("numbers.pdf");
  const RenderedDocument doc(document(footer + pages(5)));
  ASSERT_EQ(doc.pageCount(), 5);
  ASSERT_TRUE(doc.writePdf(pdf, {}));
  for (int page = 1; page <= 5; ++page) {
    const QString n = QString::number(page);
    EXPECT_EQ(pdfPageText(pdf, page), "body" + n + " Page " + n + " of 5 / " + n) << page;
  }
}

// A header with page numbers shows each page's own, however much text it holds.
TEST(PageFieldTest, AHugeHeaderShowsEachPagesNumber) {
  const auto firstLine = [](Laid& laid, int page) { return drawnLines(laid, page).at(0).text.substr(0, 8); };
  std::string filler;
  while (filler.size() <= 16384) filler += " header text";
  Laid laid;
  test::layOut(document("{\\header\\pard\\fs2 N\\chpgn" + filler + "\\par}" + pages(3)), laid);
  ASSERT_EQ(laid.pages.size(), 3u);
  for (int page = 0; page < 3; ++page)
    EXPECT_EQ(firstLine(laid, page), "N" + std::to_string(page + 1) + "header") << page;
}

// The lowest baseline a page draws, over its own drawing and the parts it shares.
float lowestBaseline(const DisplayPage& page) {
  float lowest = 0;
  page.forEachPart([&](const Fragment& part, float, float dy) {
    for (const GlyphRunItem& run : part.glyphRuns) lowest = std::max(lowest, run.y + dy);
  });
  return lowest;
}

// A header costs what the pages show of it: the paragraphs without page numbers are laid
// out once and shared by every page, those with them for each page, and nothing that would
// stand below the paper (a header of 600 lines on a page of 40) is laid out at all.
TEST(PageFieldTest, AHeaderIsLaidOutOnceForAllPagesAndOnlyAsFarAsItShows) {
  std::string lines;
  for (int i = 0; i < 600; ++i) lines += "\\pard line " + std::to_string(i) + "\\par";
  for (const bool numbered : {false, true}) {
    SCOPED_TRACE(numbered ? "with page numbers" : "without");
    const std::string first = numbered ? "\\pard N\\chpgn\\par" : "\\pard N\\par";
    const Document doc =
        readRtf(document("{\\header" + first + lines + "\\pard last \\chpgn\\par}" + pages(3)));
    FontBook fonts;
    const std::vector<DisplayPage> laid = layoutDocument(doc, fonts);
    ASSERT_EQ(laid.size(), 3u);
    for (const DisplayPage& page : laid) {
      // The 600 lines: one drawing, on every page.
      ASSERT_FALSE(page.shared.empty());
      EXPECT_EQ(page.shared.back().fragment, laid[0].shared.back().fragment);
      // Below the paper by no more than a line and the part with the page number above
      EXPECT_LE(lowestBaseline(page), 10000 + 2 * 230);
    }
    Laid flat;
    test::layOut(document("{\\header" + first + lines + "}" + pages(3)), flat);
    for (int page = 0; page < 3; ++page) {
      EXPECT_EQ(drawnLines(flat, page).at(0).text, numbered ? "N" + std::to_string(page + 1) : "N") << page;
      EXPECT_EQ(drawnLines(flat, page).at(1).text, "line 0") << page;
    }
  }
}

// Of a table with a page number in one row, every page keeps only that row of its own:
// the other rows are drawn alike and shared.
TEST(PageFieldTest, OnlyWhatShowsThePageNumberIsKeptForEachPage) {
  const Document doc =
      readRtf(document("{\\header\\trowd\\cellx3000\\intbl N\\chpgn\\cell\\row"
                       "\\trowd\\cellx3000\\intbl same\\cell\\row\\pard\\par}" +
                       pages(3)));
  FontBook fonts;
  const std::vector<DisplayPage> laid = layoutDocument(doc, fonts);
  ASSERT_EQ(laid.size(), 3u);
  for (const DisplayPage& page : laid) ASSERT_EQ(page.shared.size(), 2u);  // the two rows
  EXPECT_NE(laid[0].shared[0].fragment, laid[1].shared[0].fragment);
  EXPECT_NE(laid[1].shared[0].fragment, laid[2].shared[0].fragment);
  EXPECT_EQ(laid[0].shared[1].fragment, laid[1].shared[1].fragment);
  EXPECT_EQ(laid[1].shared[1].fragment, laid[2].shared[1].fragment);
}

// NUMPAGES in the body is known only once the body is laid out: it is laid out again.
TEST(PageFieldTest, BodyShowsThePageCountItselfCompletes) {
  Laid laid;
  test::layOut(document("\\pard of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}} pages\\par" + pages(2) +
                        "\\pard on {\\field{\\*\\fldinst PAGE}{\\fldrslt 9}}\\par"),
               laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_TRUE(pageHas(laid, 0, "of 2 pages"));
  EXPECT_TRUE(pageHas(laid, 1, "on 2"));
}

// The number is drawn in the result's format, not in the field's surroundings'.
TEST(PageFieldTest, NumberTakesTheFormatOfTheFieldResult) {
  Laid laid;
  test::layOut(document("\\pard x {\\field{\\*\\fldinst PAGE}{\\fldrslt {\\fs40 7}}}\\par"), laid);
  ASSERT_EQ(laid.pages.size(), 1u);
  bool found = false;
  for (const GlyphRunItem& run : laid.pages[0].content.glyphRuns) {
    if (run.size != 400) continue;
    ASSERT_EQ(run.glyphs.size(), 1u);
    EXPECT_EQ(run.glyphs[0], laid.fonts.glyph(run.face, U'1'));
    found = true;
  }
  EXPECT_TRUE(found);
}

TEST(PageFieldTest, SectionPagesAndRestartedNumbers) {
  const std::string footer =
      "{\\footer\\pard {\\field{\\*\\fldinst PAGE}{\\fldrslt 0}}/"
      "{\\field{\\*\\fldinst SECTIONPAGES}{\\fldrslt 0}}\\par}";
  Laid laid;
  test::layOut(document(footer + pages(3, "a") + "\\sect\\sectd\\pgnrestart\\pgnstarts5" + pages(2, "b")),
               laid);
  ASSERT_EQ(laid.pages.size(), 5u);
  const char* expected[] = {"1/3", "2/3", "3/3", "5/2", "6/2"};
  for (int page = 0; page < 5; ++page) EXPECT_TRUE(pageHas(laid, page, expected[page])) << page;
}

// The section's number format, and switches that give a field a format of its own.
TEST(PageFieldTest, NumberFormats) {
  const std::string footer =
      "{\\footer\\pard {\\field{\\*\\fldinst PAGE}{\\fldrslt 0}}|{\\field{\\*\\fldinst PAGE \\\\* "
      "ROMAN}{\\fldrslt 0}}|"
      "{\\field{\\*\\fldinst PAGE \\\\* alphabetic \\\\* MERGEFORMAT}{\\fldrslt 0}}|"
      "{\\field{\\*\\fldinst NUMPAGES \\\\* Arabic}{\\fldrslt 0}}|\\chpgn\\par}";
  Laid laid;
  test::layOut(
      document(footer + "\\sectd\\pgnlcrm" + pages(2) + "\\sect\\sectd\\pgnrestart" + pages(28, "x")), laid);
  ASSERT_EQ(laid.pages.size(), 30u);
  EXPECT_TRUE(pageHas(laid, 0, "i|I|a|30|i"));
  EXPECT_TRUE(pageHas(laid, 1, "ii|II|b|30|ii"));
  EXPECT_TRUE(pageHas(laid, 2, "1|I|a|30|1"));
  EXPECT_TRUE(pageHas(laid, 29, "28|XXVIII|bb|30|28"));
}

// Which header each page takes: the first page's with \titlepg, the left pages' on even
// pages with \facingp, the section's own otherwise.
TEST(HeaderVariantTest, EachPageTakesItsHeader) {
  struct Case {
    std::string setup;
    std::vector<std::string> headers;  // per page, "" for none
  };
  const std::string first = "{\\headerf\\pard First\\par}";
  const std::string all = "{\\header\\pard All\\par}";
  const std::string left = "{\\headerl\\pard Left\\par}";
  const std::string right = "{\\headerr\\pard Right\\par}";
  const Case cases[] = {
      {"\\titlepg" + first + all, {"First", "All", "All"}},
      {"\\titlepg" + all, {"", "All", "All"}},  // a title page without a header of its own has none
      {all, {"All", "All", "All"}},
      {"\\facingp" + left + right, {"Right", "Left", "Right"}},
      {left + right, {"Right", "Right", "Right"}},  // without \facingp the right header is every page's
      {"\\facingp\\titlepg" + first + left + right, {"First", "Left", "Right"}},
  };
  for (const Case& c : cases) {
    Laid laid;
    test::layOut(document(c.setup + pages(3)), laid);
    ASSERT_EQ(laid.pages.size(), 3u) << c.setup;
    for (std::size_t page = 0; page < 3; ++page) {
      for (const char* name : {"First", "All", "Left", "Right"})
        EXPECT_EQ(pageHas(laid, static_cast<int>(page), name), c.headers[page] == name)
            << c.setup << " page " << page << " " << name;
    }
  }
}

// The first page's header of the same document placed the way the reference document
// does it: \titlepg and \headerf after the section's other header.
TEST(HeaderVariantTest, FirstPageFooterShowsTheNumbersToo) {
  const std::string rtf = document(
      "{\\header\\pard Next\\par}{\\footer\\pard p{\\field{\\*\\fldinst PAGE}{\\fldrslt 2}}\\par}\\titlepg"
      "{\\headerf\\pard Title\\par}\\titlepg{\\footerf\\pard f{\\field{\\*\\fldinst PAGE}{\\fldrslt "
      "1}}\\par}" +
      pages(2));
  Laid laid;
  test::layOut(rtf, laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_TRUE(pageHas(laid, 0, "Title"));
  EXPECT_TRUE(pageHas(laid, 0, "f1"));
  EXPECT_TRUE(pageHas(laid, 1, "Next"));
  EXPECT_TRUE(pageHas(laid, 1, "p2"));
  EXPECT_FALSE(pageHas(laid, 1, "Title"));
}

// A portrait, a landscape and a portrait section: each page has its section's size in
// the layout, in our PDF and on a paged device.
TEST(SectionTest, LandscapeSectionBetweenPortraitOnes) {
  const std::string rtf = document(
      "{\\header\\pard Head one\\par}\\pard one\\par\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906"
      "\\pard two\\par\\sect\\sectd\\sbkpage{\\header\\pard Head three\\par}\\pard three\\par",
      "\\paperw11906\\paperh16838");
  Laid laid;
  test::layOut(rtf, laid);
  ASSERT_EQ(laid.pages.size(), 3u);
  EXPECT_LT(laid.pages[0].width, laid.pages[0].height);
  EXPECT_EQ(laid.pages[1].width, 16838);
  EXPECT_EQ(laid.pages[1].height, 11906);
  EXPECT_LT(laid.pages[2].width, laid.pages[2].height);
  EXPECT_TRUE(pageHas(laid, 1, "Head one"));  // the landscape section has no header: it keeps the one before
  EXPECT_TRUE(pageHas(laid, 2, "Head three"));

  QTemporaryDir dir;
  const RenderedDocument doc(rtf);
  const QString ours = dir.filePath("ours.pdf");
  ASSERT_TRUE(doc.writePdf(ours, {}));
  QString printed = dir.filePath("printed.pdf");
  {
    QPdfWriter writer(printed);
    writer.setResolution(1440);
    ASSERT_TRUE(doc.print(writer));
  }
  for (const QString& pdf : {ours, printed}) {
    const std::vector<QSizeF> sizes = pdfPageSizes(pdf, 3);
    ASSERT_EQ(sizes.size(), 3u) << pdf.toStdString();
    EXPECT_LT(sizes[0].width(), sizes[0].height());
    EXPECT_GT(sizes[1].width(), sizes[1].height());
    EXPECT_NEAR(sizes[1].width(), 841.9, 1.0);
    EXPECT_LT(sizes[2].width(), sizes[2].height());
    EXPECT_EQ(pdfPageText(pdf, 3), "Head three three");
  }
}

TEST(SectionTest, BreaksBetweenSections) {
  struct Case {
    std::string breakWord;
    std::vector<std::string> firstLines;  // of each page
  };
  const Case cases[] = {
      {"\\sbkpage", {"one", "two"}},
      {"\\sbknone", {"one"}},
      {"\\sbkodd", {"one", "", "two"}},  // the section starts on page 3: page 2 stays blank
      {"\\sbkeven", {"one", "two"}},
  };
  for (const Case& c : cases) {
    Laid laid;
    test::layOut(document("\\pard one\\par\\sect\\sectd" + c.breakWord + "\\pard two\\par"), laid);
    ASSERT_EQ(laid.pages.size(), c.firstLines.size()) << c.breakWord;
    for (std::size_t page = 0; page < c.firstLines.size(); ++page) {
      const auto lines = drawnLines(laid, static_cast<int>(page));
      EXPECT_EQ(lines.empty() ? "" : lines[0].text, c.firstLines[page]) << c.breakWord << " " << page;
    }
  }
  Laid below;
  test::layOut(document("\\pard one\\par\\sect\\sectd\\sbknone\\pard two\\par"), below);
  const auto lines = drawnLines(below, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[1].y - lines[0].y, 230, 1);  // straight below
}

TEST(SectionTest, DocumentSetupIsTheDefaultOfEverySection) {
  const Document doc = readRtf(
      document("\\pard a\\par\\sect\\sectd\\marglsxn2000\\pard b\\par\\sect\\sectd\\pard c\\par\\sect",
               "\\margl1500"));
  ASSERT_EQ(doc.sections.size(), 3u);  // the trailing \sect opens no section of its own
  EXPECT_EQ(doc.sections[0].page.marginLeft, 1500);
  EXPECT_EQ(doc.sections[1].page.marginLeft, 2000);
  EXPECT_EQ(doc.sections[2].page.marginLeft, 1500);
  EXPECT_EQ(doc.sections[0].page.paperWidth, 10000);
  EXPECT_EQ(doc.sections[1].firstBlock, 1u);
  EXPECT_EQ(doc.sections[2].firstBlock, 2u);
  EXPECT_EQ(doc.body.size(), 3u);  // \sect ends a paragraph but adds no empty one
}

TEST(SectionTest, PageBreakBefore) {
  Laid laid;
  test::layOut(document("\\pard\\pagebb first\\par\\pard one\\par\\pard\\pagebb two\\par\\pard three\\par"),
               laid);
  ASSERT_EQ(laid.pages.size(), 2u);  // none before the first paragraph of a page
  EXPECT_TRUE(pageHas(laid, 0, "one"));
  EXPECT_TRUE(pageHas(laid, 1, "two"));
  EXPECT_TRUE(pageHas(laid, 1, "three"));
}

// The leftmost glyph edge right of `from`.
float leftmostRightOf(const DisplayPage& page, float from) {
  float best = 1e9f;
  for (const GlyphRunItem& run : page.content.glyphRuns)
    for (float x : run.xs)
      if (x > from) best = std::min(best, x);
  return best;
}

TEST(ColumnTest, TextFlowsDownTheFirstColumnThenTheSecond) {
  std::string body;
  for (int i = 1; i <= 50; ++i) body += "\\pard w" + std::to_string(i) + "\\par";
  Laid laid;
  test::layOut(document("\\sectd\\cols2\\colsx720\\linebetcol" + body), laid);
  ASSERT_EQ(laid.pages.size(), 1u);  // 34 lines a column
  // Columns of (8000 - 720) / 2 = 3640: the second starts at 1000 + 3640 + 720.
  EXPECT_NEAR(leftmostRightOf(laid.pages[0], 2000), 5360, 1);
  const auto lines = drawnLines(laid, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].text, "w1 w35");  // the two columns' first lines share a baseline
  bool rule = false;
  for (const RuleItem& r : laid.pages[0].content.rules)
    if (r.x1 == r.x2 && std::abs(r.x1 - 5000) < 1) rule = true;
  EXPECT_TRUE(rule) << "a rule in the middle of the gap";
}

// Columns a continuous section break ends are made about equally long, and the next
// section goes on below the longer one.
TEST(ColumnTest, ColumnsBeforeAContinuousSectionAreBalanced) {
  std::string body;
  for (int i = 1; i <= 9; ++i) body += "\\pard w" + std::to_string(i) + "\\par";
  Laid laid;
  test::layOut(document("\\sectd\\cols2" + body + "\\sect\\sectd\\sbknone\\pard after\\par"), laid);
  ASSERT_EQ(laid.pages.size(), 1u);
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "w1 w6");
  EXPECT_EQ(lines[4].text, "w5");
  EXPECT_EQ(lines[5].text, "after");
  EXPECT_NEAR(lines[5].y - lines[0].y, 5 * 230, 1);
}

TEST(ColumnTest, ColumnBreakAndColumnsOfTheirOwnWidth) {
  Laid laid;
  test::layOut(document("\\sectd\\cols2\\colno1\\colw2000\\colsr500\\colno2\\colw5500 \\pard a\\column b\\par"
                        "\\pard\\qr c\\par\\column\\pard d\\par"),
               laid);
  ASSERT_EQ(laid.pages.size(), 2u);  // after the last column comes the next page
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "a b");
  EXPECT_NEAR(leftmostRightOf(laid.pages[0], 2000), 3500, 1);  // "b": at 1000 + 2000 + 500
  EXPECT_NEAR(lines[1].right, 1000 + 8000, 1);                 // right aligned in a column 5500 wide
  EXPECT_TRUE(pageHas(laid, 1, "d"));
}

TEST(ColumnTest, ColumnSectionBreakGoesOnInTheNextColumn) {
  Laid laid;
  test::layOut(
      document("\\sectd\\cols2\\pard a\\par\\sect\\sectd\\sbkcol\\cols2\\pard b\\par\\sect\\sectd\\sbkcol"
               "\\cols2\\pard c\\par"),
      laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_EQ(drawnLines(laid, 0)[0].text, "a b");
  EXPECT_TRUE(pageHas(laid, 1, "c"));
}

TEST(LinkTest, HyperlinkShowsItsResultAndBecomesALinkArea) {
  const std::string rtf = document(
      "\\pard See {\\field{\\*\\fldinst HYPERLINK \"https://example.com/a?b=(1)\" }"
      "{\\fldrslt {\\ul there}}} now\\par");
  Laid laid;
  test::layOut(rtf, laid);
  ASSERT_EQ(laid.pages.size(), 1u);
  EXPECT_TRUE(pageHas(laid, 0, "See there now"));
  const auto& links = laid.pages[0].content.links;
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].target, "https://example.com/a?b=(1)");
  const auto line = drawnLines(laid, 0)[0];
  EXPECT_GT(links[0].x, line.left + 200);                    // after "See "
  EXPECT_LT(links[0].x + links[0].width, line.right - 200);  // before " now"
  EXPECT_GT(links[0].height, 200);

  QTemporaryDir dir;
  const QString pdf = dir.filePath("link.pdf");
  ASSERT_TRUE(RenderedDocument(rtf).writePdf(pdf, {}));
  const QString urls = run("pdfinfo", {"-url", pdf});
  EXPECT_TRUE(urls.contains(QRegularExpression("1\\s+Annotation\\s+https://example.com/a\\?b=\\(1\\)")))
      << urls.toStdString();
  // A link to a place in the document and any other field show their result only.
  Laid other;
  test::layOut(document("\\pard {\\field{\\*\\fldinst HYPERLINK \\\\l \"mark\"}{\\fldrslt x}} "
                        "{\\field{\\*\\fldinst DATE}{\\fldrslt 2024}}\\par"),
               other);
  EXPECT_TRUE(pageHas(other, 0, "x 2024"));
  EXPECT_TRUE(other.pages[0].content.links.empty());
}

// The word processor's export: a section of its own for a landscape page with a table
// between two portrait ones, and page numbers in the footers.
TEST(SectionTest, ReferenceDocumentHasItsFourPages) {
  const std::string path = std::string(ENGINE_FIXTURES) + "/rtf-real/12-breaks-landscape.rtf";
  QTemporaryDir dir;
  const QString pdf = dir.filePath("breaks.pdf");
  const RenderedDocument doc(test::readFile(path));
  ASSERT_EQ(doc.pageCount(), 4);
  ASSERT_TRUE(doc.writePdf(pdf, {}));
  const QString printed = dir.filePath("printed.pdf");
  {
    QPdfWriter writer(printed);
    ASSERT_TRUE(doc.print(writer));
  }
  const std::vector<QSizeF> printedSizes = pdfPageSizes(printed, 4);
  ASSERT_EQ(printedSizes.size(), 4u);
  EXPECT_GT(printedSizes[2].width(), printedSizes[2].height());
  EXPECT_LT(printedSizes[3].width(), printedSizes[3].height());
  const std::vector<QSizeF> sizes = pdfPageSizes(pdf, 4);
  ASSERT_EQ(sizes.size(), 4u);
  for (int page = 0; page < 4; ++page) {
    EXPECT_EQ(sizes[static_cast<std::size_t>(page)].width() > sizes[static_cast<std::size_t>(page)].height(),
              page == 2);
    EXPECT_TRUE(pdfPageText(pdf, page + 1).contains(QString("Oldal %1 / 4").arg(page + 1))) << page;
  }
  EXPECT_TRUE(pdfPageText(pdf, 3).startsWith(QString::fromUtf8("Fekvő oldal")));
}

}  // namespace
}  // namespace quillo::engine
