// Borders, shading, padding, merges and row heights of table cells, and paragraph
// borders and shading: what the reader keeps and what the page draws. The text column
// of the test page starts at x 1000, y 1000.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <string>

#include "quillo_engine/engine.h"
#include "rtf/rtf_reader.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;
using test::drawnLines;
using test::Laid;

// Colour 1 red, 2 blue, 3 yellow, 4 white.
const char* kColors =
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green255\\blue0;"
    "\\red255\\green255\\blue255;}";

std::string withColors(const std::string& body) { return document(body, kColors); }

const CellDef& firstCell(const Document& doc) { return doc.body.at(0).table->rows.at(0).def->cells.at(0); }

TEST(BorderReaderTest, BorderStyleWidthAndColour) {
  struct Case {
    const char* words;
    BorderStyle style;
    int width;
    Rgb color;
    int thickness;
  };
  for (const Case& c : {
           Case{"\\brdrs", BorderStyle::Single, 10, kBlack, 10},
           Case{"\\brdrs\\brdrw30\\brdrcf1", BorderStyle::Single, 30, 0xFF0000, 30},
           Case{"\\brdrw20\\brdrth\\brdrcf2", BorderStyle::Thick, 20, 0x0000FF, 40},
           Case{"\\brdrdb\\brdrw15", BorderStyle::Double, 15, kBlack, 45},
           Case{"\\brdrdot", BorderStyle::Dotted, 10, kBlack, 10},
           Case{"\\brdrdashsm\\brdrw5", BorderStyle::Dashed, 5, kBlack, 5},
           Case{"\\brdrs\\brdrw10\\brdrnone", BorderStyle::Single, 0, kBlack, 0},
           Case{"\\brdrs\\brdrcf99", BorderStyle::Single, 10, kBlack, 10},  // no such colour
       }) {
    const Document doc = readRtf(
        withColors(std::string("\\trowd\\clbrdrl") + c.words + "\\cellx2000\\pard\\intbl x\\cell\\row"));
    const Border& border = firstCell(doc).left;
    EXPECT_EQ(border.style, c.style) << c.words;
    EXPECT_EQ(border.width, c.width) << c.words;
    EXPECT_EQ(border.color, c.color) << c.words;
    EXPECT_EQ(border.thickness(), c.thickness) << c.words;
  }
}

TEST(BorderReaderTest, CellAndRowWords) {
  const Document doc = readRtf(
      withColors("\\trowd\\trhdr\\trrh-500\\trpaddl100\\trpaddfl3\\trpaddft3\\trpaddt50\\trpaddfr0\\trpaddr70"
                 "\\trbrdrt\\brdrs\\brdrw20\\trbrdrv\\brdrdot\\trcbpat3"
                 "\\clpadfl3\\clpadl11\\clpadt22\\clpadft3\\clpadfb3\\clpadb33\\clpadr44\\clpadfr0"
                 "\\clvertalc\\clvmgf\\clcbpat3\\clcfpat1\\clshdng2500\\cellx2000"
                 "\\clvertalb\\clmgf\\cellx3000\\clmrg\\clvmrg\\cellx4000"
                 "\\pard\\intbl a\\cell b\\cell c\\cell\\row"));
  const RowDef& row = *doc.body.at(0).table->rows.at(0).def;
  EXPECT_TRUE(row.header);
  EXPECT_TRUE(row.exactHeight);
  EXPECT_EQ(row.minHeight, 500);
  EXPECT_EQ(row.padding.left, 100);
  EXPECT_EQ(row.padding.top, 50);
  EXPECT_EQ(row.padding.right, kNoPadding);  // unit 0: ignored
  EXPECT_EQ(row.padding.bottom, kNoPadding);
  EXPECT_EQ(row.borderTop.width, 20);
  EXPECT_EQ(row.borderInsideV.style, BorderStyle::Dotted);
  EXPECT_EQ(doc.fill(row.shading), 0xFFFF00u);
  ASSERT_EQ(row.cells.size(), 3u);
  const CellDef& a = row.cells[0];
  // Word's writers and readers take \clpadl for the top and \clpadt for the left.
  EXPECT_EQ(a.padding.top, 11);
  EXPECT_EQ(a.padding.left, 22);
  EXPECT_EQ(a.padding.bottom, 33);
  EXPECT_EQ(a.padding.right, kNoPadding);
  EXPECT_EQ(a.valign, VerticalAlignment::Center);
  EXPECT_EQ(a.vmerge, CellMerge::First);
  EXPECT_EQ(doc.fill(a.shading), 0xFFBF00u);  // a quarter of red over yellow
  EXPECT_EQ(row.cells[1].valign, VerticalAlignment::Bottom);
  EXPECT_EQ(row.cells[1].hmerge, CellMerge::First);
  EXPECT_EQ(row.cells[1].padding.top, kNoPadding);  // each cell starts afresh
  EXPECT_EQ(row.cells[2].hmerge, CellMerge::Continued);
  EXPECT_EQ(row.cells[2].vmerge, CellMerge::Continued);
}

TEST(BorderReaderTest, ShadingMixes) {
  struct Case {
    Shading shading;
    Rgb fill;
  };
  const Document doc = readRtf(withColors(""));
  for (const Case& c : {
           Case{{-1, -1, 0}, kAutoColor},   // nothing given
           Case{{0, -1, 0}, kAutoColor},    // the auto colour as background
           Case{{3, -1, 0}, 0xFFFF00},      // background only
           Case{{-1, -1, 2000}, 0xCCCCCC},  // 20 % black on white
           Case{{4, 2, 5000}, 0x8080FF},    // half blue over white
           Case{{3, 1, 10000}, 0xFF0000},   // all foreground
           Case{{3, 1, 99999}, 0xFF0000},   // more than all
       }) {
    EXPECT_EQ(doc.fill(c.shading), c.fill)
        << c.shading.background << "/" << c.shading.foreground << "/" << c.shading.percent;
  }
}

TEST(BorderReaderTest, ParagraphFramesAndTheirScope) {
  const Document doc =
      readRtf(withColors("\\pard\\box\\brdrs\\brdrw15\\brdrcf1\\brsp40\\cbpat3 boxed\\par"
                         "\\pard\\brdrb\\brdrdb\\brdrbtw\\brdrs\\brdrw5\\shading1000 bottom\\par"
                         "\\pard plain\\par"
                         "\\pard\\brdrt\\brdrbar\\brdrs none drawn\\par"));
  ASSERT_EQ(doc.body.size(), 4u);
  const auto& boxed = doc.body[0].paragraph->format.frame;
  ASSERT_TRUE(boxed);
  for (const Border* b : {&boxed->left, &boxed->top, &boxed->right, &boxed->bottom}) {
    EXPECT_EQ(b->width, 15);
    EXPECT_EQ(b->color, 0xFF0000u);
    EXPECT_EQ(b->space, 40);
  }
  EXPECT_EQ(doc.fill(boxed->shading), 0xFFFF00u);
  const auto& bottom = doc.body[1].paragraph->format.frame;
  ASSERT_TRUE(bottom);
  EXPECT_EQ(bottom->top.width, 0);
  EXPECT_EQ(bottom->bottom.style, BorderStyle::Double);
  EXPECT_EQ(bottom->between.width, 5);
  EXPECT_EQ(doc.fill(bottom->shading), 0xE6E6E6u);
  EXPECT_FALSE(doc.body[2].paragraph->format.frame);  // \pard ends them
  const auto& bar = doc.body[3].paragraph->format.frame;
  EXPECT_TRUE(!bar || bar->top.width == 0);  // \brdrt named, then a bar took the style
}

// --- drawing -----------------------------------------------------------------

std::vector<RuleItem> rulesOf(const Laid& laid, int page = 0) { return laid.pages.at(page).content.rules; }

std::vector<FillItem> fillsOf(const Laid& laid, int page = 0) { return laid.pages.at(page).content.fills; }

TEST(BorderDrawingTest, CellBordersKeepColourStyleAndThickness) {
  Laid laid;
  test::layOut(withColors("\\trowd\\clbrdrt\\brdrdot\\brdrw10\\brdrcf1\\clbrdrl\\brdrdash\\brdrcf2"
                          "\\clbrdrb\\brdrth\\brdrw15\\clbrdrr\\brdrdb\\brdrw10\\cellx3000"
                          "\\pard\\intbl x\\cell\\row"),
               laid);
  const auto rules = rulesOf(laid);
  auto find = [&](auto pred) { return std::count_if(rules.begin(), rules.end(), pred); };
  // The dotted red top, the dashed blue left.
  EXPECT_EQ(find([](const RuleItem& r) {
              return r.y1 == r.y2 && r.color == 0xFF0000 && r.style == RuleStyle::Dotted && r.width == 10;
            }),
            1);
  EXPECT_EQ(find([](const RuleItem& r) {
              return r.x1 == r.x2 && r.x1 == 1000 && r.color == 0x0000FF && r.style == RuleStyle::Dashed;
            }),
            1);
  // Thick: one rule twice as wide. Double: two thin lines one width either side of the edge.
  EXPECT_EQ(
      find([](const RuleItem& r) { return r.y1 == r.y2 && r.width == 30 && r.style == RuleStyle::Solid; }),
      1);
  std::vector<float> doubles;
  for (const RuleItem& r : rules)
    if (r.x1 == r.x2 && r.x1 != 1000) doubles.push_back(r.x1);
  std::sort(doubles.begin(), doubles.end());
  EXPECT_EQ(doubles, (std::vector<float>{3990, 4010}));
}

TEST(BorderDrawingTest, RowBordersStandInForCellsWithoutTheirOwn) {
  Laid laid;
  const std::string row =
      "\\trowd\\trbrdrt\\brdrs\\brdrw30\\trbrdrb\\brdrs\\brdrw30\\trbrdrl\\brdrs\\brdrw30"
      "\\trbrdrr\\brdrs\\brdrw30\\trbrdrh\\brdrs\\brdrw5\\trbrdrv\\brdrs\\brdrw5"
      "\\clbrdrl\\brdrs\\brdrw10\\cellx2000\\cellx4000";
  test::layOut(
      document(row + "\\pard\\intbl a\\cell b\\cell\\row" + row + "\\pard\\intbl c\\cell d\\cell\\row"),
      laid);
  std::vector<std::pair<float, float>> vertical;  // x, width
  std::vector<std::pair<float, float>> horizontal;
  for (const RuleItem& r : rulesOf(laid)) {
    if (r.x1 == r.x2)
      vertical.emplace_back(r.x1, r.width);
    else
      horizontal.emplace_back(r.y1, r.width);
  }
  std::sort(vertical.begin(), vertical.end());
  std::sort(horizontal.begin(), horizontal.end());
  // Per row: the cell's own left (10), the inner (5) and the outer right (30).
  const std::vector<std::pair<float, float>> expectedVertical{{1000, 10}, {1000, 10}, {3000, 5},
                                                              {3000, 5},  {5000, 30}, {5000, 30}};
  EXPECT_EQ(vertical, expectedVertical);
  // The table's top (30, two cells), between the rows (5), the table's bottom (30).
  ASSERT_EQ(horizontal.size(), 6u);
  EXPECT_EQ(horizontal[0].second, 30);
  EXPECT_EQ(horizontal[2].second, 5);
  EXPECT_EQ(horizontal[5].second, 30);
}

TEST(BorderDrawingTest, ACellThatNamesASideWithoutABorderKeepsNone) {
  Laid laid;
  test::layOut(
      document("\\trowd\\trbrdrl\\brdrs\\brdrw30\\trbrdrr\\brdrs\\brdrw30\\clbrdrl\\brdrnone\\cellx3000"
               "\\pard\\intbl a\\cell\\row"),
      laid);
  const auto rules = rulesOf(laid);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_FLOAT_EQ(rules[0].x1, 4000);  // the row's right border only
}

TEST(BorderDrawingTest, ThickerBorderWinsBetweenRows) {
  Laid laid;
  test::layOut(withColors("\\trowd\\clbrdrb\\brdrs\\brdrw30\\brdrcf1\\cellx3000\\pard\\intbl a\\cell\\row"
                          "\\trowd\\clbrdrt\\brdrs\\brdrw10\\brdrcf2\\cellx3000\\pard\\intbl b\\cell\\row"),
               laid);
  for (const RuleItem& r : rulesOf(laid)) {
    EXPECT_EQ(r.color, 0xFF0000u);  // the thin blue top of the second row gives way
    EXPECT_EQ(r.width, 30);
  }
}

TEST(BorderDrawingTest, ShadedCellIsFilledBehindItsTextInThePng) {
  QTemporaryDir dir;
  RenderedDocument doc(
      withColors("\\trowd\\clcbpat3\\cellx3000\\clshdng5000\\clcfpat2\\clcbpat4\\cellx6000\\cellx8000"
                 "\\pard\\intbl x\\cell\\pard\\intbl y\\cell\\pard\\intbl z\\cell\\row"));
  const QString path = dir.filePath("p.png");
  ASSERT_TRUE(doc.writePng(path, 0, 144));
  const QImage image(path);
  // 144 dpi: 10 pixels per 100 twips; the row's lower half, away from the text.
  const int y = 100 + 15;
  EXPECT_EQ(QColor(image.pixel(250, y)), QColor(255, 255, 0));
  EXPECT_EQ(QColor(image.pixel(550, y)), QColor(128, 128, 255));
  EXPECT_EQ(QColor(image.pixel(850, y)), QColor(255, 255, 255));
  const auto fills = doc.page(0)->content.fills;
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_FLOAT_EQ(fills[0].x, 1000);
  EXPECT_FLOAT_EQ(fills[0].width, 3000);
}

TEST(BorderDrawingTest, RowShadingFillsCellsWithoutTheirOwn) {
  Laid laid;
  test::layOut(withColors("\\trowd\\trcbpat3\\clcbpat1\\cellx3000\\cellx6000"
                          "\\pard\\intbl a\\cell\\pard\\intbl b\\cell\\row"),
               laid);
  const auto fills = fillsOf(laid);
  ASSERT_EQ(fills.size(), 2u);
  EXPECT_EQ(fills[0].color, 0xFF0000u);
  EXPECT_EQ(fills[1].color, 0xFFFF00u);
}

TEST(BorderDrawingTest, PaddingReplacesTheGapWhereGiven) {
  struct Case {
    const char* words;
    float textLeft;  // from the cell's left edge
    float textTop;   // baseline moved down from the unpadded one
  };
  const auto baseline = [](const std::string& words) {
    Laid laid;
    test::layOut(document("\\trowd\\trgaph100" + words + "\\cellx3000\\pard\\intbl Text\\cell\\row"), laid);
    const auto lines = drawnLines(laid, 0);
    return lines.at(0);
  };
  const auto plain = baseline("");
  EXPECT_NEAR(plain.left, 1100, 0.5);
  for (const Case& c : {
           Case{"\\clpadt300\\clpadft3", 300, 0},    // left, as Word writes it
           Case{"\\clpadl200\\clpadfl3", 100, 200},  // top
           Case{"\\clpadft0\\clpadt300", 100, 0},    // unit 0: the value is ignored
           Case{"\\trpaddl0\\trpaddfl3", 0, 0},      // the row's default replaces the gap
           Case{"\\trpaddl0\\trpaddfl3\\clpadt50\\clpadft3", 50, 0},
       }) {
    const auto line = baseline(c.words);
    EXPECT_NEAR(line.left - 1000, c.textLeft, 0.5) << c.words;
    EXPECT_NEAR(line.y - plain.y, c.textTop, 0.5) << c.words;
  }
}

TEST(BorderDrawingTest, VerticalAlignmentInATallRow) {
  std::vector<float> ys;
  for (const char* word : {"\\clvertalt", "\\clvertalc", "\\clvertalb"}) {
    Laid laid;
    test::layOut(document(std::string("\\trowd\\trrh2000") + word + "\\cellx3000\\pard\\intbl x\\cell\\row"),
                 laid);
    const auto lines = drawnLines(laid, 0);
    ASSERT_EQ(lines.size(), 1u) << word;
    ys.push_back(lines[0].y);
  }
  EXPECT_LT(ys[0], 1000 + 300);
  EXPECT_GT(ys[2] - ys[0], 1500);  // 2000 twips less one 10 pt line
  EXPECT_LT(ys[2], 1000 + 2000);
  EXPECT_NEAR(ys[1], (ys[0] + ys[2]) / 2, 1);
}

TEST(BorderDrawingTest, ExactRowHeightClipsAndNeverGrows) {
  Laid laid;
  test::layOut(document("\\trowd\\trrh-400\\clbrdrb\\brdrs\\brdrw10\\cellx3000"
                        "\\pard\\intbl one\\line two\\line three\\cell\\row\\pard after\\par"),
               laid);
  const auto lines = drawnLines(laid, 0);
  // A 10 pt line fits into 400 twips, two do not: the second is drawn cut at the row's
  // edge, the third not at all.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "one");
  EXPECT_EQ(lines[1].text, "two");
  EXPECT_EQ(lines[2].text, "after");
  for (const GlyphRunItem& run : laid.pages[0].content.glyphRuns) {
    EXPECT_EQ(run.clipped(), run.y == lines[1].y);
    if (run.clipped()) {
      EXPECT_FLOAT_EQ(run.clipTop, 1000);
      EXPECT_FLOAT_EQ(run.clipBottom, 1400);
    }
  }
  const auto rules = rulesOf(laid);
  ASSERT_EQ(rules.size(), 1u);
  EXPECT_FLOAT_EQ(rules[0].y1, 1400);  // the bottom rule at exactly 400
  EXPECT_GT(lines[2].y, 1400);
  EXPECT_LT(lines[2].y, 1400 + 300);
}

TEST(BorderDrawingTest, HorizontallyMergedCellsBecomeOne) {
  Laid laid;
  test::layOut(document(std::string("\\trowd\\clmgf\\clbrdrl\\brdrs\\cellx2000\\clmrg\\cellx4000"
                                    "\\clmrg\\clbrdrr\\brdrs\\cellx6000\\cellx7000") +
                            "\\pard\\intbl\\qc merged\\cell\\cell\\cell\\pard\\intbl\\cell\\row",
                        ""),
               laid);
  std::vector<float> xs;
  for (const RuleItem& r : rulesOf(laid)) xs.push_back(r.x1);
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(xs, (std::vector<float>{1000, 7000}));
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 1u);
  // Centred between 1000 and 7000.
  EXPECT_NEAR((lines[0].left + lines[0].right) / 2, 4000, 200);
}

// Three rows; the first column is one cell over all three, shaded and boxed.
std::string verticalMerge(const std::string& valign, const std::string& rowWords = "") {
  const std::string box = "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";
  std::string rtf;
  for (int r = 0; r < 3; ++r) {
    rtf += "\\trowd" + rowWords + box + "\\clcbpat3" + valign + (r == 0 ? "\\clvmgf" : "\\clvmrg") +
           "\\cellx3000" + box + "\\cellx6000\\pard\\intbl " + (r == 0 ? "M" : "") +
           "\\cell\\pard\\intbl row" + std::to_string(r) + "\\cell\\row";
  }
  return rtf;
}

TEST(BorderDrawingTest, VerticallyMergedCellIsDrawnOnceOverItsRows) {
  Laid laid;
  test::layOut(withColors(verticalMerge("\\clvertalc") + "\\pard after\\par"), laid);
  const auto fills = fillsOf(laid);
  ASSERT_EQ(fills.size(), 1u);
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 4u);  // "M" shares the middle row's baseline
  EXPECT_EQ(lines[0].text, "row0");
  EXPECT_EQ(lines[1].text, "M row1");
  const float tableBottom = fills[0].y + fills[0].height;
  EXPECT_GT(lines[3].y, tableBottom);  // "after" comes below the merged cell
  // One set of rules for the merged cell: its left edge once, over the full height.
  int leftRules = 0;
  for (const RuleItem& r : rulesOf(laid)) {
    if (r.x1 == 1000 && r.x2 == 1000) {
      ++leftRules;
      EXPECT_FLOAT_EQ(r.y1, fills[0].y);
      EXPECT_FLOAT_EQ(r.y2, tableBottom);
    }
  }
  EXPECT_EQ(leftRules, 1);
}

TEST(BorderDrawingTest, VerticallyMergedRowsMoveToTheNextPageTogether) {
  std::string filler;
  for (int i = 0; i < 25; ++i) filler += "\\pard line\\par";
  Laid laid;
  // Room for the first row, not for all three.
  test::layOut(withColors(filler + verticalMerge("", "\\trrh1000")), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  const auto second = drawnLines(laid, 1);
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(second[0].text, "M row0");
  EXPECT_EQ(fillsOf(laid, 1).size(), 1u);
}

TEST(BorderDrawingTest, MergedCellTextGrowsTheLastRow) {
  Laid laid;
  test::layOut(document("\\trowd\\clvmgf\\cellx3000\\cellx6000\\pard\\intbl a\\line b\\line c\\line d\\cell"
                        "\\pard\\intbl x\\cell\\row"
                        "\\trowd\\clvmrg\\cellx3000\\cellx6000\\pard\\intbl\\cell\\pard\\intbl y\\cell\\row"
                        "\\pard after\\par"),
               laid);
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.back().text, "after");
  const float pitch = lines[1].y - lines[0].y;
  EXPECT_NEAR(lines.back().y - lines[0].y, 4 * pitch, 1);  // below all four lines of the merged cell
}

TEST(BorderDrawingTest, HeadingRowsRepeatOnEveryPageOfTheTable) {
  std::string rtf = "\\trowd\\trhdr\\cellx3000\\pard\\intbl Heading\\cell\\row";
  for (int i = 0; i < 80; ++i)
    rtf += "\\trowd\\cellx3000\\pard\\intbl Row " + std::to_string(i) + "\\cell\\row";
  QTemporaryDir dir;
  RenderedDocument doc(document(rtf));
  ASSERT_GE(doc.pageCount(), 3);
  const QString path = dir.filePath("t.pdf");
  ASSERT_TRUE(doc.writePdf(path, {}));
  QString last;
  for (int page = 1; page <= doc.pageCount(); ++page) {
    QProcess process;
    process.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), path, "-"});
    process.waitForFinished(test::kChildLimitMs);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
      if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
    ASSERT_GE(lines.size(), 2) << page;
    EXPECT_EQ(lines[0], "Heading") << page;
    EXPECT_EQ(lines.count("Heading"), 1) << page;
    if (page > 1) {
      EXPECT_EQ(lines[1], "Row " + QString::number(last.mid(4).toInt() + 1)) << page;
    }
    last = lines.back();
  }
  EXPECT_EQ(last, "Row 79");
}

TEST(BorderDrawingTest, ParagraphBoxAndShading) {
  Laid laid;
  test::layOut(withColors("\\pard\\li500\\ri500\\sb100\\sa100\\cbpat3\\box\\brdrs\\brdrw20\\brsp60 boxed\\par"
                          "\\pard plain\\par"),
               laid);
  const auto fills = fillsOf(laid);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].color, 0xFFFF00u);
  EXPECT_FLOAT_EQ(fills[0].x, 1000 + 500 + 20);  // the box at the indents, inside its border
  EXPECT_FLOAT_EQ(fills[0].width, 8000 - 1000 - 40);
  EXPECT_FLOAT_EQ(fills[0].y, 1000 + 100);  // below the space before
  const auto rules = rulesOf(laid);
  ASSERT_EQ(rules.size(), 4u);
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 2u);
  // The text sits inside the box, clear of the borders and their space.
  EXPECT_NEAR(lines[0].left, 1500 + 20 + 60, 0.5);
  EXPECT_GT(lines[0].y, fills[0].y + 20 + 60);
  EXPECT_GT(lines[1].y, fills[0].y + fills[0].height + 100);
}

TEST(BorderDrawingTest, ParagraphsWithEqualFramesShareOneBox) {
  const auto count = [](const std::string& between) {
    Laid laid;
    std::string rtf;
    for (const char* text : {"one", "two", "three"})
      rtf += "\\pard\\box\\brdrs\\brdrw10" + between + " " + text + "\\par";
    test::layOut(document(rtf + "\\pard\\box\\brdrdot other\\par"), laid);
    int horizontal = 0;
    for (const RuleItem& r : laid.pages[0].content.rules) horizontal += r.y1 == r.y2 ? 1 : 0;
    return horizontal;
  };
  EXPECT_EQ(count(""), 2 + 2);                          // the group's top and bottom, the dotted box's
  EXPECT_EQ(count("\\brdrbtw\\brdrs\\brdrw5"), 4 + 2);  // and a rule between each two
}

// --- the word processor's samples ---------------------------------------------

std::string sample(const char* name) {
  return test::readFile(std::string(ENGINE_FIXTURES) + "/rtf-real/" + name);
}

TEST(BorderSampleTest, GreyHeaderBlueBordersAndARedRow) {
  Laid laid;
  test::layOut(sample("06-cell-shading-borders.rtf"), laid);
  ASSERT_EQ(laid.pages.size(), 1u);
  int grey = 0, cream = 0, zebra = 0;
  for (const FillItem& f : fillsOf(laid)) {
    grey += f.color == 0xBFBFBF ? 1 : 0;
    cream += f.color == 0xFFF2CC ? 1 : 0;
    zebra += f.color == 0xE8EEF8 ? 1 : 0;
  }
  EXPECT_EQ(grey, 6);  // the header row's six cells
  EXPECT_EQ(cream, 6);
  EXPECT_EQ(zebra, 15 * 6);  // every second row from the second on
  int red = 0, blue = 0;
  for (const RuleItem& r : rulesOf(laid)) {
    if (r.color == 0xC00000) {
      ++red;
      EXPECT_EQ(r.width, 30);
      EXPECT_EQ(r.y1, r.y2);
    }
    blue += r.color == 0x1F4E9C ? 1 : 0;
  }
  EXPECT_EQ(red, 2 * 6 + 6);  // the red row's top and bottom, and the next row's top taking it over
  EXPECT_GT(blue, 30 * 6);
}

TEST(BorderSampleTest, MergedCellsAreDrawnOnceAndCentred) {
  Laid laid;
  test::layOut(sample("14-merged-cells.rtf"), laid);
  ASSERT_EQ(laid.pages.size(), 1u);
  const auto lines = drawnLines(laid, 0);
  // "Hely" spans the two header rows: one grey fill from the table's top over both.
  std::vector<FillItem> helyFills;
  for (const FillItem& f : fillsOf(laid))
    if (f.x < 1500) helyFills.push_back(f);
  ASSERT_EQ(helyFills.size(), 1u);
  float helyY = 0, subY = 0, firstY = 0, thirdY = 0, placeY = 0;
  for (const auto& line : lines) {
    if (line.text.rfind("Hely", 0) == 0) helyY = line.y;
    if (line.text.find("Úszás") != std::string::npos) subY = line.y;
    if (line.text.find("Mészáros András") != std::string::npos) firstY = line.y;
    if (line.text.find("Győri Zoltán") != std::string::npos) thirdY = line.y;
    if (line.text.rfind("1.", 0) == 0) placeY = line.y;
  }
  ASSERT_GT(subY, 0);
  EXPECT_GT(helyY, helyFills[0].y);
  EXPECT_LT(helyY, subY);  // centred between the two header rows' lines
  // "1." stands centred in the three rows of its team.
  EXPECT_NEAR(placeY, (firstY + thirdY) / 2, 30);
}

// The exporter writes no \trhdr; marked as a heading, the grey row opens page 2 too.
TEST(BorderSampleTest, ReportHeadingRowRepeatsOnPageTwo) {
  std::string rtf = sample("19-combined-report.rtf");
  const std::size_t at = rtf.find("\\trowd");
  ASSERT_NE(at, std::string::npos);
  rtf.insert(at + 6, "\\trhdr");
  QTemporaryDir dir;
  RenderedDocument doc(rtf);
  ASSERT_GE(doc.pageCount(), 2);
  const QString path = dir.filePath("report.pdf");
  ASSERT_TRUE(doc.writePdf(path, {}));
  QProcess process;
  process.start("pdftotext", {"-f", "2", "-l", "2", path, "-"});
  process.waitForFinished(test::kChildLimitMs);
  const QString page2 = QString::fromUtf8(process.readAllStandardOutput());
  const auto heading = page2.indexOf("Hely");
  ASSERT_GE(heading, 0);
  EXPECT_EQ(page2.count("Hely"), 1);
  EXPECT_LT(heading, page2.indexOf(QRegularExpression("\\b\\d+\\.\\s")));  // above the first row on the page
  int grey = 0;
  for (const FillItem& f : doc.page(1)->content.fills) grey += f.color == 0xBFBFBF ? 1 : 0;
  EXPECT_EQ(grey, 6);
}

}  // namespace
}  // namespace quillo::engine
