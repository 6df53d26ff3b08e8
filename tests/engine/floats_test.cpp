// Objects placed apart from the text: shapes' places (offsets, alignments, what they are
// measured from), the lines beside them shortened or moved below as their wrap says, text
// boxes and simple shapes drawn with their fill, line and text, and page borders.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "quillo_engine/engine.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

// The test page: 10000 twips square, 1000 margins, Arial 10 pt.
constexpr float kMargin = 1000, kPaper = 10000;

std::string png() {
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(0xFF3060C0);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

// A picture shape in the program's own way: its box, place and wrap words, then properties.
std::string shape(int left, int top, int width, int height, std::string_view words,
                  std::string_view props = "") {
  return "{\\shp{\\*\\shpinst\\shpleft" + std::to_string(left) + "\\shptop" + std::to_string(top) +
         "\\shpright" + std::to_string(left + width) + "\\shpbottom" + std::to_string(top + height) +
         std::string(words) + "{\\sp{\\sn shapeType}{\\sv 75}}" + std::string(props) +
         "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip " + png() + "}}}}{\\shprslt{\\pict\\wmetafile8 0100}}}";
}

// Words enough for many lines of the 8000 twip column.
std::string words(int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "word" + std::to_string(i % 10) + " ";
  return out;
}

// The smallest document: a picture that text does not wrap around, placed from the
// character, floats at its offset and the text after it stays where it was.
TEST(FloatsTest, APictureWithoutWrapFloatsAndTheTextStays) {
  const std::string picture =
      shape(3118, 0, 3400, 1359, "\\shpbxignore\\shpbyignore\\shpwr3\\shpz1", "{\\sp{\\sn posrelh}{\\sv 3}}");
  test::Laid plain, laid;
  test::layOut(test::document("Before.\\par\\pard\\par\\pard After\\par "), plain);
  test::layOut(test::document("Before.\\par\\pard" + picture + "\\par\\pard After\\par "), laid);
  const std::vector<ImageItem>& images = laid.pages.at(0).content.images;
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].x, kMargin + 3118);
  EXPECT_EQ(images[0].width, 3400);
  const auto before = test::drawnLines(plain, 0), after = test::drawnLines(laid, 0);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].text, "After");
  EXPECT_FLOAT_EQ(after[1].y, before[1].y);
  EXPECT_FLOAT_EQ(after[1].left, kMargin);
}

// Where a shape stands: its offset from the column, the margin, the page, or the alignment
// posh and posv give in them.
TEST(FloatsTest, PlacedFromWhatItIsMeasuredFrom) {
  struct Case {
    const char* name;
    std::string words, props;
    float x, y;  // on the paper; y < 0: below the paragraph's top by -y
  } cases[] = {
      {"column", "\\shpbxcolumn\\shpbypara", "", kMargin + 500, -300},
      {"page", "\\shpbxpage\\shpbypage", "", 500, 300},
      {"margin", "\\shpbxmargin\\shpbymargin", "", kMargin + 500, kMargin + 300},
      {"by properties", "\\shpbxcolumn\\shpbxignore\\shpbypara\\shpbyignore",
       "{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posrelv}{\\sv 1}}", 500, 300},
      {"right of the margin", "\\shpbxignore\\shpbyignore",
       "{\\sp{\\sn posh}{\\sv 3}}{\\sp{\\sn posrelh}{\\sv 0}}", kPaper - kMargin - 2000, -300},
      {"centred on the page, at its bottom", "\\shpbxignore\\shpbyignore",
       "{\\sp{\\sn posh}{\\sv 2}}{\\sp{\\sn posrelh}{\\sv 1}}{\\sp{\\sn posv}{\\sv 3}}{\\sp{\\sn "
       "posrelv}{\\sv 1}}",
       (kPaper - 2000) / 2, kPaper - 1000},
      {"centred in the margins, at their bottom", "\\shpbxignore\\shpbyignore",
       "{\\sp{\\sn posh}{\\sv 2}}{\\sp{\\sn posrelh}{\\sv 0}}{\\sp{\\sn posv}{\\sv 3}}{\\sp{\\sn "
       "posrelv}{\\sv 0}}",
       (kPaper - 2000) / 2, kPaper - kMargin - 1000},
  };
  for (const Case& c : cases) {
    test::Laid laid;
    test::layOut(test::document("first\\par second" +
                                shape(500, 300, 2000, 1000, c.words + "\\shpwr3", c.props) + "\\par "),
                 laid);
    const std::vector<ImageItem>& images = laid.pages.at(0).content.images;
    ASSERT_EQ(images.size(), 1u) << c.name;
    const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_FLOAT_EQ(images[0].x, c.x) << c.name;
    const float paragraphTop = kMargin + (lines[1].y - lines[0].y);
    EXPECT_NEAR(images[0].y, c.y < 0 ? paragraphTop - c.y : c.y, 0.01) << c.name;
    EXPECT_EQ(images[0].width, 2000) << c.name;
    EXPECT_EQ(images[0].height, 1000) << c.name;
  }
}

// Square wrap shortens the lines beside the shape, on the side its wrap leaves text and at
// its wrap distance; top and bottom moves them below it; none leaves them alone. The lines
// below the shape have the whole column again.
TEST(FloatsTest, LinesBesideAShapeAreShortenedOrGoBelowIt) {
  // 3000 x 1500 at the right edge of the column, 1000 below the paragraph's top.
  const std::string right = "\\shpbxcolumn\\shpbypara";
  struct Case {
    const char* name;
    std::string words, props;
    bool beside, below;
  } cases[] = {
      {"square", right + "\\shpwr2", "{\\sp{\\sn dxWrapDistLeft}{\\sv 127000}}", true, false},
      {"tight as square", right + "\\shpwr4", "{\\sp{\\sn dxWrapDistLeft}{\\sv 127000}}", true, false},
      {"top and bottom", right + "\\shpwr1", "", false, true},
      {"none", right + "\\shpwr3", "", false, false},
  };
  test::Laid plain;
  test::layOut(test::document(words(200) + "\\par "), plain);
  const std::vector<test::DrawnLine> full = test::drawnLines(plain, 0);
  for (const Case& c : cases) {
    test::Laid laid;
    test::layOut(test::document(shape(5000, 1000, 3000, 1500, c.words, c.props) + words(200) + "\\par "),
                 laid);
    const std::vector<ImageItem>& images = laid.pages.at(0).content.images;
    ASSERT_EQ(images.size(), 1u) << c.name;
    const ImageItem& image = images[0];
    const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
    int shortened = 0, overlapping = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {  // the paragraph's last line is short anyway
      const test::DrawnLine& line = lines[i];
      const bool alongside = line.y > image.y && line.y - 150 < image.y + image.height;
      if (alongside) ++overlapping;
      if (alongside && line.right <= image.x - 200 + 0.5f) ++shortened;
      if (line.y > image.y + image.height + 300) {
        EXPECT_GT(line.right, image.x + 1000) << c.name;
      }
    }
    if (c.beside) {
      EXPECT_GE(shortened, 5) << c.name;
      EXPECT_EQ(shortened, overlapping) << c.name;
    } else if (c.below) {
      EXPECT_EQ(overlapping, 0) << c.name;
      EXPECT_GT(lines.back().y, full.back().y) << c.name;
    } else {
      ASSERT_EQ(lines.size(), full.size()) << c.name;
      EXPECT_FLOAT_EQ(lines.back().y, full.back().y) << c.name;
    }
  }
}

// A header's logo reaching down into the body: the body's lines beside it are shortened on
// every page, those below it run the column's width.
TEST(FloatsTest, BodyLinesWrapAroundAHeadersObject) {
  const std::string header = "{\\header\\pard Title " +
                             shape(5000, 0, 3000, 2000, "\\shpbxcolumn\\shpbypara\\shpwr2",
                                   "{\\sp{\\sn dxWrapDistLeft}{\\sv 127000}}") +
                             "\\par}";
  test::Laid laid;
  test::layOut(test::document(words(900) + "\\par ", header), laid);
  ASSERT_GE(laid.pages.size(), 2u);
  for (int page = 0; page < 2; ++page) {
    const std::vector<ImageItem>& images = laid.pages.at(static_cast<std::size_t>(page)).content.images;
    ASSERT_EQ(images.size(), 1u);
    const float logoBottom = images[0].y + images[0].height;
    ASSERT_GT(logoBottom, kMargin + 1000);  // a thousand twips and more into the body
    int beside = 0;
    for (const test::DrawnLine& line : test::drawnLines(laid, page)) {
      if (line.y < kMargin) continue;  // the header's own line
      if (line.y - 150 < logoBottom) {
        ++beside;
        EXPECT_LE(line.right, images[0].x - 200 + 0.5f) << "page " << page << " y " << line.y;
      } else if (line.y < kPaper - 2 * kMargin) {
        EXPECT_GT(line.right, images[0].x + 1000) << "page " << page << " y " << line.y;
      }
    }
    EXPECT_GE(beside, 4) << "page " << page;
  }
}

// A group (\shpgrp) draws its shapes, each moved and scaled from the group's units into the
// group's box, and text wraps around the group as one object.
TEST(FloatsTest, AGroupDrawsItsShapesInItsBox) {
  const std::string child =
      "{\\shp{\\*\\shpinst{\\sp{\\sn relLeft}{\\sv 0}}{\\sp{\\sn relTop}{\\sv 0}}"
      "{\\sp{\\sn relRight}{\\sv 1000}}{\\sp{\\sn relBottom}{\\sv 1000}}{\\sp{\\sn shapeType}{\\sv 1}}"
      "{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn fLine}{\\sv 0}}}}"
      "{\\shp{\\*\\shpinst{\\sp{\\sn relLeft}{\\sv 1250}}{\\sp{\\sn relTop}{\\sv 0}}"
      "{\\sp{\\sn relRight}{\\sv 2500}}{\\sp{\\sn relBottom}{\\sv 1000}}{\\sp{\\sn shapeType}{\\sv 202}}"
      "{\\shptxt \\pard Grouped\\par}}}";
  // 5000 x 2000 twips at 3000 across the column; its units 2500 x 1000, so twice as large.
  const std::string group =
      "{\\shpgrp{\\*\\shpinst\\shpleft3000\\shptop0\\shpright8000\\shpbottom2000\\shpbxcolumn"
      "\\shpbypara\\shpwr2{\\sp{\\sn groupLeft}{\\sv 0}}{\\sp{\\sn groupTop}{\\sv 0}}"
      "{\\sp{\\sn groupRight}{\\sv 2500}}{\\sp{\\sn groupBottom}{\\sv 1000}}" +
      child + "}{\\shprslt Fallback}}";
  test::Laid laid;
  test::layOut(test::document(group + words(200) + "\\par "), laid);
  const Fragment& page = laid.pages.at(0).content;
  ASSERT_GE(page.fills.size(), 2u);  // the rectangle's and the text box's
  EXPECT_FLOAT_EQ(page.fills[0].x, kMargin + 3000);
  EXPECT_FLOAT_EQ(page.fills[0].width, 2000);
  EXPECT_FLOAT_EQ(page.fills[0].height, 2000);
  EXPECT_FLOAT_EQ(page.fills[1].x, kMargin + 3000 + 2500);
  EXPECT_FLOAT_EQ(page.fills[1].width, 2500);
  EXPECT_FALSE(test::pageHas(laid, 0, "Fallback"));
  bool grouped = false;
  for (const test::DrawnLine& line : test::drawnLines(laid, 0)) {
    if (line.text == "Grouped") {
      grouped = true;
      EXPECT_GT(line.left, kMargin + 5500);
    } else if (line.y < page.fills[0].y + 2000) {
      EXPECT_LE(line.right, kMargin + 3000 + 0.5f) << line.text;  // beside the group
    }
  }
  EXPECT_TRUE(grouped);
}

// A filled rectangle over large text, the text not wrapping: in front of the text it hides
// it, behind the text (\shpfblwtxt1) it does not; on the screen and in the PDF alike.
TEST(FloatsTest, AnObjectInFrontOfTheTextHidesIt) {
  const auto rectangle = [](std::string_view behind) {
    return "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright8000\\shpbottom1500\\shpbxcolumn"
           "\\shpbypara\\shpwr3" +
           std::string(behind) +
           "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn fLine}{\\sv "
           "0}}}}";
  };
  // Dark pixels where the rectangle stands (10000 twips on 500 pixels: it is 400 x 75).
  const auto darkUnder = [](const QImage& page) {
    int dark = 0;
    for (int y = 55; y < 120; ++y)
      for (int x = 55; x < 440; ++x) dark += qGray(page.pixel(x, y)) < 80 ? 1 : 0;
    return dark;
  };
  QTemporaryDir dir;
  for (const char* behind : {"", "\\shpfblwtxt1"}) {
    const RenderedDocument doc(test::document(rectangle(behind) + "\\fs96 MMMM MMMM\\par "));
    QImage painted(500, 500, QImage::Format_RGB32);
    painted.fill(Qt::white);
    QPainter painter(&painted);
    doc.paintPage(painter, 0, QRectF(0, 0, 500, 500));
    painter.end();
    const QString pdf = dir.filePath("front.pdf"), png = dir.filePath("front");
    ASSERT_TRUE(doc.writePdf(pdf, {}));
    test::run("pdftoppm", {"-r", "36", "-singlefile", "-png", pdf, png});
    const QImage read(png + ".png");
    ASSERT_EQ(read.width(), 250);  // 500 pt at 36 dpi
    const QImage fromPdf = read.scaled(500, 500);
    if (*behind == '\0') {
      EXPECT_EQ(darkUnder(painted), 0);
      EXPECT_EQ(darkUnder(fromPdf), 0);
    } else {
      EXPECT_GT(darkUnder(painted), 500);
      EXPECT_GT(darkUnder(fromPdf), 500);
    }
  }
}

// Many lines beside a 2000 x 1500 picture at `left` across the column, square wrap with no
// distance, on the sides `side` (\shpwrkN) names.
void layOutBeside(int left, std::string_view side, test::Laid& laid) {
  const std::string noDistance = "{\\sp{\\sn dxWrapDistLeft}{\\sv 0}}{\\sp{\\sn dxWrapDistRight}{\\sv 0}}";
  test::layOut(test::document(shape(left, 0, 2000, 1500,
                                    "\\shpbxcolumn\\shpbypara\\shpwr2" + std::string(side), noDistance) +
                              words(200) + "\\par "),
               laid);
}

// \shpwrk: text on the side it names only, even where the other side is wider.
TEST(FloatsTest, WrapSideKeepsTextOnTheNamedSide) {
  test::Laid laid;
  layOutBeside(2000, "\\shpwrk1", laid);
  const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
  ASSERT_GT(lines.size(), 8u);
  // Left of it: 2000 twips of room, less than the 6000 on its right.
  EXPECT_LE(lines[0].right, kMargin + 2000 + 0.5f);
  EXPECT_FLOAT_EQ(lines[0].left, kMargin);
}

// \shpwrk0 with room on both sides: the line goes on past the object.
TEST(FloatsTest, TextRunsOnBothSidesOfAnObjectInTheMiddle) {
  test::Laid laid;
  layOutBeside(3000, "\\shpwrk0", laid);
  const ImageItem& image = laid.pages.at(0).content.images.at(0);
  int beside = 0;
  for (const GlyphRunItem& run : laid.pages[0].content.glyphRuns) {
    if (run.y <= image.y || run.y - 200 >= image.y + image.height) continue;
    for (const float x : run.xs) {
      EXPECT_TRUE(x < image.x || x >= image.x + image.width) << x;
      if (x >= image.x + image.width) ++beside;
    }
  }
  EXPECT_GT(beside, 50);  // words right of it on every line beside it
}

// A text box: its fill and line, its paragraphs inside its margins; a rectangle and a line.
TEST(FloatsTest, TextBoxesAndSimpleShapesAreDrawn) {
  const std::string box =
      "{\\shp{\\*\\shpinst\\shpleft1000\\shptop0\\shpright5000\\shpbottom2000\\shpbxcolumn\\shpbypara\\shpwr3"
      "{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn lineColor}{\\sv 16711680}}"
      "{\\sp{\\sn lineWidth}{\\sv 25400}}{\\sp{\\sn dxTextLeft}{\\sv 127000}}{\\sp{\\sn dyTextTop}{\\sv "
      "63500}}"
      "{\\shptxt \\pard Inside the box\\par}}{\\shprslt Fallback}}";
  const std::string line =
      "{\\shp{\\*\\shpinst\\shpleft0\\shptop3000\\shpright8000\\shpbottom3000\\shpbxcolumn\\shpbypara\\shpwr3"
      "{\\sp{\\sn shapeType}{\\sv 20}}}}";
  test::Laid laid;
  test::layOut(test::document(box + line + "Body text\\par "), laid);
  const Fragment& page = laid.pages.at(0).content;
  ASSERT_EQ(page.fills.size(), 1u);
  EXPECT_EQ(page.fills[0].color, 0xFF0000u);  // fillColor is 0x00BBGGRR
  EXPECT_FLOAT_EQ(page.fills[0].x, kMargin + 1000);
  EXPECT_FLOAT_EQ(page.fills[0].width, 4000);
  int blue = 0;
  for (const RuleItem& rule : page.rules)
    if (rule.color == 0x0000FFu && rule.width == 40) ++blue;
  EXPECT_EQ(blue, 4);
  bool across = false;
  for (const RuleItem& rule : page.rules)
    across = across || (rule.x1 == kMargin && rule.x2 == kMargin + 8000);
  EXPECT_TRUE(across);
  EXPECT_FALSE(test::pageHas(laid, 0, "Fallback"));
  bool inside = false;
  for (const test::DrawnLine& drawn : test::drawnLines(laid, 0))
    if (drawn.text == "Inside the box") {
      inside = true;
      EXPECT_FLOAT_EQ(drawn.left, kMargin + 1000 + 200 + 40);  // its margin inside the line
    }
  EXPECT_TRUE(inside);
}

// Page borders: at their space from the text, or from the paper's edge with \pgbrdropt32.
TEST(FloatsTest, PageBordersStandFromTheTextOrTheEdge) {
  const std::string sides =
      "\\pgbrdrt\\brdrs\\brdrw20\\brsp100 \\pgbrdrl\\brdrs\\brdrw20\\brsp100 "
      "\\pgbrdrb\\brdrs\\brdrw20\\brsp100 \\pgbrdrr\\brdrs\\brdrw20\\brsp100 ";
  for (const bool edge : {false, true}) {
    test::Laid laid;
    test::layOut(test::document("\\sectd " + sides + (edge ? "\\pgbrdropt32 " : "") + "Text\\par "), laid);
    const std::vector<RuleItem>& rules = laid.pages.at(0).content.rules;
    ASSERT_EQ(rules.size(), 4u) << edge;
    const float top = edge ? 100 + 10 : kMargin - 100 - 10;
    EXPECT_FLOAT_EQ(rules[0].y1, top) << edge;
    EXPECT_FLOAT_EQ(rules[0].x1, top) << edge;
    EXPECT_FLOAT_EQ(rules[0].x2, kPaper - top) << edge;
    EXPECT_FLOAT_EQ(rules[1].y1, kPaper - top) << edge;
  }
}

std::string footnote(std::string_view text, bool endnote = false) {
  return "{\\chftn}{\\footnote " + std::string(endnote ? "\\ftnalt " : "") +
         "\\pard\\plain\\f0\\fs20 {\\chftn} " + std::string(text) + "\\par}";
}

// The office suite's export writes its notes as {\*\footnote …}: a note all the same.
TEST(FootnotesTest, AStarredNoteIsANote) {
  test::Laid laid;
  test::layOut(test::document("Race{\\chftn{\\*\\footnote \\chftn\\pard\\plain\\fs20 { }Provisional.\\par}}"
                              "\\par "),
               laid);
  const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "Race1");
  EXPECT_EQ(lines[1].text, "1 Provisional.");
}

// A footnote stands at the foot of its mark's page under a short rule, numbered as the
// mark; an endnote follows the text under a rule of its own, in its own numbering (i, ii by
// default).
TEST(FootnotesTest, AtThePageFootAndAfterTheText) {
  test::Laid laid;
  test::layOut(test::document("Body" + footnote("Foot text") + " and more" + footnote("End text", true) +
                              " words\\par Last paragraph\\par "),
               laid);
  ASSERT_EQ(laid.pages.size(), 1u);
  const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].text, "Body1 and morei words");
  EXPECT_EQ(lines[1].text, "Last paragraph");
  EXPECT_EQ(lines[2].text, "i End text");  // after the body's last paragraph
  EXPECT_EQ(lines[3].text, "1 Foot text");
  EXPECT_GT(lines[3].y, kPaper - kMargin - 400);  // at the foot of the body
  std::vector<RuleItem> rules = laid.pages[0].content.rules;
  ASSERT_EQ(rules.size(), 2u);
  std::sort(rules.begin(), rules.end(), [](const RuleItem& a, const RuleItem& b) { return a.y1 < b.y1; });
  for (const RuleItem& rule : rules) {
    EXPECT_FLOAT_EQ(rule.x1, kMargin);
    EXPECT_FLOAT_EQ(rule.x2, kMargin + 2000);  // a quarter of the column
  }
  EXPECT_GT(rules[0].y1, lines[1].y);
  EXPECT_LT(rules[0].y1, lines[2].y - 200);
  EXPECT_GT(lines[2].y - lines[1].y, 240 + 200);  // the rule's room between them
  EXPECT_LT(rules[1].y1, lines[3].y - 200);
}

// A line whose footnote does not fit below it on the page goes to the next page with it;
// the notes of a page are numbered on.
TEST(FootnotesTest, ALineMovesOnWithItsNote) {
  std::string body;
  for (int i = 0; i < 33; ++i) body += "Line " + std::to_string(i) + "\\par ";
  body += "Marked" + footnote(words(60)) + "\\par After\\par Second" + footnote("Short") + "\\par ";
  test::Laid laid;
  test::layOut(test::document(body), laid);
  ASSERT_EQ(laid.pages.size(), 2u);
  EXPECT_FALSE(test::pageHas(laid, 0, "Marked1"));
  EXPECT_TRUE(test::pageHas(laid, 1, "Marked1"));
  EXPECT_TRUE(test::pageHas(laid, 1, "Second2"));
  EXPECT_TRUE(test::pageHas(laid, 1, "2 Short"));
  const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 1);
  EXPECT_LT(lines.back().y, kPaper - kMargin + 1);
  EXPECT_EQ(lines.back().text, "2 Short");
}

// A note longer than the page holds: as much as the page has room for under its mark's line,
// the rest continued at the foot of the next page under a rule across the column, every
// line of it drawn once and none over the body's text.
TEST(FootnotesTest, ANoteTooLongForThePageIsContinued) {
  test::Laid alone, laid;
  test::layOut(test::document("\\pard\\plain\\f0\\fs20 " + words(900) + "\\par "), alone);
  int noteLines = 0;
  for (std::size_t page = 0; page < alone.pages.size(); ++page)
    noteLines += static_cast<int>(test::drawnLines(alone, static_cast<int>(page)).size());
  ASSERT_GT(noteLines, 40);  // more than a page of the test's 8000 twips holds

  std::string body = "Marked" + footnote(words(900)) + "\\par ";
  for (int i = 0; i < 60; ++i) body += "Line " + std::to_string(i) + "\\par ";
  test::layOut(test::document(body), laid);
  ASSERT_GE(laid.pages.size(), 2u);
  EXPECT_TRUE(test::pageHas(laid, 0, "Marked1"));
  int drawnNoteLines = 0;
  for (std::size_t page = 0; page < laid.pages.size(); ++page) {
    const std::vector<test::DrawnLine> lines = test::drawnLines(laid, static_cast<int>(page));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].text.rfind("word", 0) == 0 || lines[i].text.rfind("1 word", 0) == 0) ++drawnNoteLines;
      EXPECT_LT(lines[i].y, kPaper - kMargin + 1) << "page " << page;
      if (i > 0) {
        EXPECT_GT(lines[i].y - lines[i - 1].y, 150) << "page " << page << " line " << i;
      }
    }
  }
  EXPECT_EQ(drawnNoteLines, noteLines);
  bool acrossTheColumn = false;  // the continued note's rule, on the second page
  for (const RuleItem& rule : laid.pages[1].content.rules)
    acrossTheColumn = acrossTheColumn || (rule.x1 == kMargin && rule.x2 == kPaper - kMargin);
  EXPECT_TRUE(acrossTheColumn);
}

// How notes are numbered: the format, the first number, a new count with each section; and
// notes under the text (\ftntj) rather than at the page's foot.
TEST(FootnotesTest, NumberedAndPlacedAsTheDocumentSays) {
  struct Case {
    const char* setup;
    const char* between;  // between the two marked words
    const char* first;
    const char* second;
  } cases[] = {
      {"", " ", "A1", "B2"},
      {"\\ftnnalc", " ", "Aa", "Bb"},
      {"\\ftnnruc", " ", "AI", "BII"},
      {"\\ftnnchi", " ", "A*", "B\u2020"},
      {"\\ftnstart5", " ", "A5", "B6"},
      {"\\ftnrestart", "\\par\\sect\\sectd\\sbknone ", "A1", "B1"},
      {"\\ftnrstcont", "\\par\\sect\\sectd\\sbknone ", "A1", "B2"},
  };
  for (const Case& c : cases) {
    test::Laid laid;
    test::layOut(
        test::document("A" + footnote("one") + c.between + "B" + footnote("two") + "\\par ", c.setup), laid);
    const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
    const auto has = [&](const std::string& text) {
      return std::any_of(lines.begin(), lines.end(), [&](const test::DrawnLine& line) {
        return line.text.find(text) != std::string::npos;
      });
    };
    EXPECT_TRUE(has(c.first)) << c.setup;
    EXPECT_TRUE(has(c.second)) << c.setup;
  }
  test::Laid below;
  test::layOut(test::document("A" + footnote("one") + "\\par ", "\\ftntj"), below);
  const std::vector<test::DrawnLine> lines = test::drawnLines(below, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].text, "1 one");
  EXPECT_LT(lines[1].y, kMargin + 1000);  // just under the text, not at the foot (9000)
}

// Endnotes after the document's text, or (\aendnotes) after their own section's.
TEST(FootnotesTest, EndnotesAfterTheirSectionOrTheDocument) {
  const std::string body = "First" + footnote("one", true) + "\\par\\sect\\sectd\\sbknone Second" +
                           footnote("two", true) + "\\par ";
  for (const bool bySection : {false, true}) {
    test::Laid laid;
    test::layOut(test::document(body, bySection ? "\\aendnotes" : "\\aenddoc"), laid);
    std::vector<std::string> order;
    for (const test::DrawnLine& line : test::drawnLines(laid, 0)) order.push_back(line.text);
    const std::vector<std::string> expected =
        bySection ? std::vector<std::string>{"Firsti", "i one", "Secondii", "ii two"}
                  : std::vector<std::string>{"Firsti", "Secondii", "i one", "ii two"};
    EXPECT_EQ(order, expected) << bySection;
  }
}

// A footnote whose mark stands in a table cell goes to the foot of the row's page too.
TEST(FootnotesTest, FromATableCell) {
  test::Laid laid;
  test::layOut(test::document("\\trowd\\cellx4000\\cellx8000\\intbl Cell" + footnote("Cell note") +
                              "\\cell\\intbl b\\cell\\row\\pard After\\par "),
               laid);
  const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().text, "1 Cell note");
  EXPECT_GT(lines.back().y, kPaper - kMargin - 400);
}

// A paragraph frame: its paragraphs (two with the same frame share it) stand where the frame
// says, as wide as \\absw, and the next paragraph's lines run beside them; a frame placed on
// the page stands there.
TEST(FramesTest, FramedParagraphsStandApartAndTextWrapsBesideThem) {
  const std::string right = "\\pard\\phmrg\\posxr\\pvpara\\posy0\\absw3000\\dxfrtext200 ";
  test::Laid laid;
  test::layOut(
      test::document(
          right + "{\\fs40 Frame one}\\par " + right + "{\\fs40 Frame two}\\par \\pard " + words(120) +
          "\\par \\pard\\phpg\\posx500\\pvpg\\posy9000\\absw2000 Foot frame\\par \\pard End\\par "),
      laid);
  ASSERT_EQ(laid.pages.size(), 1u);
  const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
  float frameOne = -1, frameTwo = -1;
  bool foot = false;
  int beside = 0;
  for (const test::DrawnLine& line : lines) {
    if (line.text.starts_with("Frame one")) frameOne = line.y;
    if (line.text.starts_with("Frame two")) frameTwo = line.y;
    if (line.text == "Foot frame") {
      foot = true;
      EXPECT_FLOAT_EQ(line.left, 500);
      EXPECT_GT(line.y, 9000);
    }
    if (line.text.starts_with("word") && line.right < kPaper - kMargin - 3000) ++beside;
  }
  ASSERT_GT(frameOne, 0);
  EXPECT_GT(frameTwo, frameOne);  // one frame, one paragraph under the other
  EXPECT_TRUE(foot);
  EXPECT_GE(beside, 2);  // the lines beside the frame end before it
  for (const test::DrawnLine& line : lines) {
    if (line.text.starts_with("Frame")) {
      EXPECT_FLOAT_EQ(line.left, kPaper - kMargin - 3000);
    }
  }
}

// A frame is as tall as its lines and the space between its paragraphs: the last paragraph's
// space after parts it from nothing, so the body's lines under the last line run full width.
TEST(FramesTest, AFrameEndsAtItsLastLine) {
  const std::string frame = "\\pard\\phmrg\\posxr\\pvpara\\posy0\\absw3000\\dfrmtxty0\\sa2000 ";
  for (const int paragraphs : {1, 2}) {
    SCOPED_TRACE(paragraphs);
    std::string body;
    for (int i = 0; i < paragraphs; ++i) body += frame + "Framed" + std::to_string(i) + "\\par ";
    test::Laid laid;
    test::layOut(test::document(body + "\\pard " + words(120) + "\\par "), laid);
    const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
    std::vector<float> framed;
    for (const test::DrawnLine& line : lines)
      if (line.text.find("Framed") != std::string::npos) framed.push_back(line.y);
    ASSERT_EQ(framed.size(), static_cast<std::size_t>(paragraphs));
    if (paragraphs == 2) {
      EXPECT_GT(framed[1] - framed[0], 2000);  // the first one's space after counts
    }
    const float last = framed.back();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {  // the paragraph's last line ends short
      const test::DrawnLine& line = lines[i];
      if (!line.text.starts_with("word") || line.y < last + 400) continue;
      EXPECT_GT(line.right, kPaper - kMargin - 1500) << line.text;
    }
  }
}

// Frames placed apart that follow each other are two frames, both drawn; frames that end the
// body go with its last paragraph (or an empty one after a table) and are drawn as well; a
// frame placed by \\posnegx stands where its (signed) number says.
TEST(FramesTest, EveryFrameIsDrawn) {
  const std::string left = "\\pard\\phmrg\\posx0\\pvpara\\posy0\\absw2000 ";
  const std::string right = "\\pard\\phmrg\\posxr\\pvpara\\posy0\\absw2000 ";
  const std::string table = "\\trowd\\cellx4000\\intbl Cell\\cell\\row ";
  const struct {
    std::string body;
    float leftX;  // where "Left frame" starts; negative: no such frame
  } cases[] = {
      {left + "Left frame\\par " + right + "Right frame\\par \\pard Body\\par ", kMargin},
      {"\\pard Body\\par " + left + "Left frame\\par " + right + "Right frame\\par ", kMargin},
      {table + right + "Right frame\\par ", -1},
      // \\posnegx is \\posx that may be negative: half the margin left of it
      {"\\pard\\phmrg\\posnegx-500\\absw2000 Left frame\\par " + right + "Right frame\\par \\pard Body\\par ",
       kMargin - 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    test::Laid laid;
    test::layOut(test::document(c.body), laid);
    ASSERT_EQ(laid.pages.size(), 1u);
    bool leftSeen = false, rightSeen = false;
    for (const test::DrawnLine& line : test::drawnLines(laid, 0)) {
      const std::size_t l = line.text.find("Left frame"), r = line.text.find("Right frame");
      if (l != std::string::npos) {
        leftSeen = true;
        if (l == 0) {
          EXPECT_FLOAT_EQ(line.left, c.leftX);
        }
      }
      if (r != std::string::npos) {
        rightSeen = true;
        EXPECT_NEAR(line.right, kPaper - kMargin, 2000);
      }
    }
    EXPECT_EQ(leftSeen, c.leftX >= 0);
    EXPECT_TRUE(rightSeen);
  }
}

// A frame with no \\absw is as wide as its text: a drop cap's letter, a short note; the body's
// lines run beside it, not under it.
TEST(FramesTest, AFrameWithoutWidthIsAsWideAsItsText) {
  const struct {
    std::string frame;
  } cases[] = {
      {"\\pard\\phmrg\\posxl\\pvpara\\posy0 Note\\par "},
      {"\\pard\\sl-900\\slmult0\\pvpara\\phmrg\\dropcapli3\\dropcapt1{\\fs80 T}\\par "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    test::Laid laid;
    test::layOut(test::document(c.frame + "\\pard " + words(60) + "\\par "), laid);
    const std::vector<test::DrawnLine> lines = test::drawnLines(laid, 0);
    ASSERT_FALSE(lines.empty());
    // The first line: the frame's text, then the body's words beside it.
    const std::size_t at = lines.front().text.find("word");
    ASSERT_NE(at, std::string::npos) << lines.front().text;
    EXPECT_GT(lines.front().right, kPaper - kMargin - 1500);
  }
}

}  // namespace
}  // namespace quillo::engine
