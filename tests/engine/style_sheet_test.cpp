// The style sheet as the reader applies it: paragraph styles with \sbasedon, \plain and
// \pard returning to the paragraph's style, character and table styles.
#include <gtest/gtest.h>

#include <string>

#include "rtf/rtf_reader.h"

namespace quillo::engine {
namespace {

// As a word processor's export writes it: Normal carries the text size, the styles
// based on it only what differs.
const std::string kSheet =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f4 Arial;}}"
    "{\\colortbl;\\red255\\green0\\blue0;}"
    "{\\stylesheet{\\s0\\snext0\\f4\\fs20\\sa57\\nowidctlpar Normal;}"
    "{\\s1\\sbasedon0\\snext1\\sb170\\keepn\\fs30\\b Heading 1;}"
    "{\\*\\cs15\\snext15\\cf1\\ul Internet Link;}"
    "{\\s23\\sbasedon0\\snext23\\additive\\sa0\\tx500 Table Contents;}"
    "{\\s30\\sbasedon31 Loop A;}{\\s31\\sbasedon30\\i Loop B;}"
    "{\\*\\ts11\\tsrowd\\trowd\\cellx100\\fs16\\qc Table Grid;}}";

const Paragraph& firstParagraph(const std::vector<Block>& blocks) {
  const Block& block = blocks.at(0);
  if (block.table) return firstParagraph(block.table->rows.at(0).cells.at(0).blocks);
  return *block.paragraph;
}

Document read(const std::string& body) { return readRtf(kSheet + body + "}"); }

TEST(StyleSheetTest, CellTextTakesItsSizeFromTheStyleItIsBasedOn) {
  const Document doc = read("\\trowd\\cellx3000\\pard\\plain \\s23\\intbl{\\b Rajtsz\\u225?m}\\cell\\row");
  const Paragraph& cell = firstParagraph(doc.body);
  ASSERT_EQ(cell.runs.size(), 1u);
  EXPECT_EQ(cell.runs[0].format.halfPoints, 20);
  EXPECT_EQ(cell.runs[0].format.font, 4);
  EXPECT_TRUE(cell.runs[0].format.bold);
  EXPECT_EQ(cell.format.spaceAfter, 0);  // the style's own value over Normal's
  EXPECT_FALSE(cell.format.widowControl);
  ASSERT_EQ(cell.format.tabs.size(), 1u);
  EXPECT_EQ(cell.format.tabs[0].position, 500);
  // The style sheet's \trowd and \cellx define no row.
  EXPECT_EQ(doc.body.at(0).table->rows.at(0).def->cells.size(), 1u);
}

TEST(StyleSheetTest, PlainAndPardReturnToTheParagraphStyle) {
  const Document doc = read(
      "\\pard\\plain \\s1\\qc\\fs36 Big{\\i\\fs40 x}\\plain y\\par"
      "\\pard\\plain plain Normal\\par");
  const Paragraph& heading = firstParagraph(doc.body);
  EXPECT_EQ(heading.format.alignment, Alignment::Center);  // direct formatting after the style
  EXPECT_EQ(heading.format.spaceBefore, 170);
  EXPECT_EQ(heading.format.spaceAfter, 57);  // from Normal
  EXPECT_TRUE(heading.format.keepNext);
  ASSERT_EQ(heading.runs.size(), 3u);
  EXPECT_EQ(heading.runs[0].format.halfPoints, 36);
  EXPECT_EQ(heading.runs[2].format.halfPoints, 30);  // \plain: the heading's size, bold
  EXPECT_TRUE(heading.runs[2].format.bold);
  EXPECT_FALSE(heading.runs[2].format.italic);
  const Paragraph& normal = *doc.body.at(1).paragraph;
  EXPECT_EQ(normal.format.spaceAfter, 57);  // no \s: the Normal style
  EXPECT_EQ(normal.format.alignment, Alignment::Left);
  EXPECT_EQ(normal.runs.at(0).format.halfPoints, 20);
  EXPECT_FALSE(normal.runs.at(0).format.bold);
}

TEST(StyleSheetTest, CharacterAndTableStylesAddOnlyWhatTheySet) {
  const Document doc = read(
      "\\pard\\plain \\s1 a{\\cs15 link}\\par"
      "\\trowd\\cellx3000\\pard\\plain \\intbl\\yts11 cell\\cell"
      "\\pard\\plain \\intbl\\qr\\fs24\\yts11 own\\cell\\row");
  const Paragraph& heading = firstParagraph(doc.body);
  ASSERT_EQ(heading.runs.size(), 2u);
  const CharFormat& link = heading.runs[1].format;
  EXPECT_EQ(link.color, 0xFF0000u);
  EXPECT_EQ(link.underline, kUnderlineSingle);
  EXPECT_EQ(link.halfPoints, 30);  // kept from the paragraph
  EXPECT_TRUE(link.bold);
  ASSERT_TRUE(doc.body.at(1).table);
  const Paragraph& cell = firstParagraph(doc.body.at(1).table->rows.at(0).cells.at(0).blocks);
  EXPECT_EQ(cell.runs.at(0).format.halfPoints, 16);
  EXPECT_EQ(cell.format.alignment, Alignment::Center);
  EXPECT_EQ(cell.format.spaceAfter, 57);  // not set by the table style
  // Written before \yts, as Word writes it: the paragraph's own formatting counts.
  const Paragraph& own = *doc.body.at(1).table->rows.at(0).cells.at(1).blocks.at(0).paragraph;
  EXPECT_EQ(own.runs.at(0).format.halfPoints, 24);
  EXPECT_EQ(own.format.alignment, Alignment::Right);
}

TEST(StyleSheetTest, BrokenStyleSheetsLeaveTheTextAlone) {
  // Styles based on each other in a circle, on themselves, on a missing style, chains
  // longer than any real one in either order, a sheet that never closes.
  std::string deep = "{\\stylesheet{\\s0\\fs20 Normal;}";
  for (int i = 1; i < 200; ++i)
    deep +=
        "{\\s" + std::to_string(i) + "\\sbasedon" + std::to_string(i - 1) + (i == 1 ? "\\b" : "") + " S;}";
  for (int i = 1199; i > 1000; --i)
    deep += "{\\s" + std::to_string(i) + "\\sbasedon" + std::to_string(i - 1) + " S;}";
  deep += "{\\s500\\sbasedon500\\fs50 Self;}{\\s501\\sbasedon999\\fs52 Orphan;}}";
  const Document doc =
      readRtf("{\\rtf1" + deep +
              "\\pard\\plain\\s199 a\\par\\pard\\plain\\s500 b\\par\\pard\\plain\\s501 c\\par"
              "\\pard\\plain\\s30 d\\pard\\plain\\s1199 e\\par}");
  ASSERT_EQ(doc.body.size(), 4u);
  EXPECT_EQ(doc.body[0].paragraph->runs.at(0).format.halfPoints, 20);  // Normal's, 199 styles down
  EXPECT_TRUE(doc.body[0].paragraph->runs.at(0).format.bold);
  EXPECT_EQ(doc.body[1].paragraph->runs.at(0).format.halfPoints, 50);
  EXPECT_EQ(doc.body[2].paragraph->runs.at(0).format.halfPoints, 52);
  EXPECT_EQ(doc.body[3].paragraph->runs.at(0).text, "d");  // an unknown style
  EXPECT_EQ(doc.body[3].paragraph->runs.at(1).text, "e");

  const Document loop = read("\\pard\\plain\\s31 x\\par");
  EXPECT_TRUE(loop.body.at(0).paragraph->runs.at(0).format.italic);

  const Document open =
      readRtf("{\\rtf1{\\stylesheet{\\s0\\fs20 Normal;}{\\s1 text \\pard\\plain\\s1 x\\par}");
  EXPECT_TRUE(open.body.empty());  // everything after the open sheet belongs to it
}

}  // namespace
}  // namespace quillo::engine
