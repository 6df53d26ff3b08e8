// The style sheet as the reader applies it: what a paragraph takes from the paragraph style
// it names (engine/README.md), \plain and \pard returning to it, character and table styles.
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
  EXPECT_EQ(cell.runs[0].format.font, 0);  // never the style's font: \deff
  EXPECT_TRUE(cell.runs[0].format.bold);
  EXPECT_EQ(cell.format.spaceAfter, 0);  // not Normal's \sa57
  EXPECT_FALSE(cell.format.widowControl);
  ASSERT_EQ(cell.format.tabs.size(), 1u);
  EXPECT_EQ(cell.format.tabs[0].position, 500);
  // The style sheet's \trowd and \cellx define no row.
  EXPECT_EQ(doc.body.at(0).table->rows.at(0).def->cells.size(), 1u);
}

// The heading's own \sb170\keepn\fs30\b are what its writer repeats in each of its
// paragraphs: a paragraph that writes them not has them not, nor Normal's own \sa57 and \fs20.
TEST(StyleSheetTest, PlainAndPardReturnToWhatTheParagraphStyleGives) {
  const Document doc = read(
      "\\pard\\plain \\s1\\qc\\fs36 Big{\\i\\fs40 x}\\plain y\\par"
      "\\pard\\plain plain Normal\\par"
      "\\pard\\plain \\s1\\sb170\\keepn\\fs30\\b repeated\\par");
  const Paragraph& heading = firstParagraph(doc.body);
  EXPECT_EQ(heading.format.alignment, Alignment::Center);  // direct formatting after the style
  EXPECT_EQ(heading.format.spaceBefore, 0);
  EXPECT_EQ(heading.format.spaceAfter, 0);
  EXPECT_FALSE(heading.format.keepNext);
  ASSERT_EQ(heading.runs.size(), 3u);
  EXPECT_EQ(heading.runs[0].format.halfPoints, 36);
  EXPECT_EQ(heading.runs[1].format.halfPoints, 40);
  EXPECT_EQ(heading.runs[2].format.halfPoints, 24);  // \plain: RTF's size, not the heading's
  EXPECT_FALSE(heading.runs[2].format.bold);
  EXPECT_FALSE(heading.runs[2].format.italic);
  const Paragraph& normal = *doc.body.at(1).paragraph;
  EXPECT_EQ(normal.format.spaceAfter, 0);
  EXPECT_EQ(normal.format.alignment, Alignment::Left);
  EXPECT_EQ(normal.runs.at(0).format.halfPoints, 24);
  const Paragraph& repeated = *doc.body.at(2).paragraph;
  EXPECT_EQ(repeated.format.spaceBefore, 170);
  EXPECT_TRUE(repeated.format.keepNext);
  EXPECT_EQ(repeated.runs.at(0).format.halfPoints, 30);
  EXPECT_TRUE(repeated.runs.at(0).format.bold);
}

// One style per property, each written in the style's own entry (a) or in the entry of the
// style it is based on (b), as the reference renders them (fixtures/styles/style-own.rtf,
// style-based-on.rtf).
TEST(StyleSheetTest, AParagraphTakesItsStylesAlignmentLineSpacingTabsAndWhatTheStyleInherits) {
  struct Case {
    const char* words;
    bool taken;  // by a paragraph naming a style whose own entry writes them
    bool inherited;
  };
  const Case cases[] = {{"\\qc", true, true},      {"\\sl480\\slmult1", true, true},
                        {"\\tx5000", true, true},  {"\\li1440", false, true},
                        {"\\fi720", false, true},  {"\\ri900", false, true},
                        {"\\fs40", false, true},   {"\\b", false, true},
                        {"\\cf1", false, true},    {"\\sb600", false, false},
                        {"\\sa600", false, false}, {"\\f4", false, false},
                        {"\\keepn", false, true}};
  for (const Case& c : cases) {
    const Document doc =
        readRtf(std::string("{\\rtf1\\deff0{\\fonttbl{\\f0 Times;}{\\f4 Arial;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}"
                            "{\\s1") +
                c.words + " a;}{\\s2\\sbasedon1 b;}}\\pard\\plain\\s1 a\\par\\pard\\plain\\s2 b\\par}");
    const Document bare = readRtf("{\\rtf1\\deff0{\\fonttbl{\\f0 Times;}}\\pard\\plain x\\par}");
    const Paragraph& plain = *bare.body.at(0).paragraph;
    const auto differs = [&](const Paragraph& p) {
      const CharFormat& f = p.runs.at(0).format;
      const CharFormat& g = plain.runs.at(0).format;
      return !(p.format.alignment == plain.format.alignment &&
               p.format.lineSpacing == plain.format.lineSpacing &&
               p.format.tabs.size() == plain.format.tabs.size() &&
               p.format.leftIndent == plain.format.leftIndent &&
               p.format.firstIndent == plain.format.firstIndent &&
               p.format.rightIndent == plain.format.rightIndent &&
               p.format.spaceBefore == plain.format.spaceBefore &&
               p.format.spaceAfter == plain.format.spaceAfter && p.format.keepNext == plain.format.keepNext &&
               f.halfPoints == g.halfPoints && f.bold == g.bold && f.color == g.color && f.font == g.font);
    };
    EXPECT_EQ(differs(*doc.body.at(0).paragraph), c.taken) << c.words << " in the style's own entry";
    EXPECT_EQ(differs(*doc.body.at(1).paragraph), c.inherited) << c.words << " in the base's entry";
  }
}

// A style based on Normal that writes no line spacing is single spaced, whatever Normal's
// (fixtures/styles/normal-line-spacing.rtf); one based on another style takes that one's.
TEST(StyleSheetTest, NormalsLineSpacingIsNotInherited) {
  const Document doc = readRtf(
      "{\\rtf1\\deff0{\\fonttbl{\\f0 Times;}}{\\stylesheet{\\sl480\\slmult1 Normal;}"
      "{\\s4\\fs20\\sbasedon0 footnote text;}{\\s5\\sl360\\slmult1\\sbasedon0 base;}{\\s6\\sbasedon5 child;}}"
      "\\pard\\plain\\s4 a\\par\\pard\\plain b\\par\\pard\\plain\\s6 c\\par}");
  EXPECT_EQ(doc.body.at(0).paragraph->format.lineSpacing, 0);
  EXPECT_EQ(doc.body.at(1).paragraph->format.lineSpacing, 480);
  EXPECT_EQ(doc.body.at(2).paragraph->format.lineSpacing, 360);
}

TEST(StyleSheetTest, CharacterAndTableStylesAddOnlyWhatTheySet) {
  const Document doc = read(
      "\\pard\\plain \\s1\\fs30\\b a{\\cs15 link}\\par"
      "\\trowd\\cellx3000\\pard\\plain \\intbl\\yts11 cell\\cell"
      "\\pard\\plain \\intbl\\qr\\fs28\\yts11 own\\cell\\row");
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
  EXPECT_EQ(cell.format.spaceAfter, 0);  // the table style's entry is complete
  // Written before \yts, as Word writes it: the paragraph's own formatting counts.
  const Paragraph& own = *doc.body.at(1).table->rows.at(0).cells.at(1).blocks.at(0).paragraph;
  EXPECT_EQ(own.runs.at(0).format.halfPoints, 28);
  EXPECT_EQ(own.format.alignment, Alignment::Right);
}

// As the common desktop word processor writes a table: document defaults and Normal with 8 pt
// after, "Table Grid" on top of "Normal Table" by leaving out \\sa and \\sl, cell paragraphs
// that write no spacing of their own.
TEST(StyleSheetTest, TableStyleGivesCellsItsSpacingOverDefaultsAndNormal) {
  const std::string sheet =
      "{\\rtf1\\deff0{\\fonttbl{\\f0 Calibri;}}{\\*\\defchp \\fs22}{\\*\\defpap \\sa160\\sl259\\slmult1}"
      "{\\stylesheet{\\ql \\sa160\\sl259\\slmult1\\fs22 Normal;}"
      "{\\*\\ts11\\tsrowd\\trpaddl108\\ql \\sa160\\sl259\\slmult1\\fs22 Normal Table;}"
      "{\\*\\ts22\\tsrowd\\trbrdrt\\brdrs\\brdrw10 \\ql \\fs22\\sbasedon11 Table Grid;}}";
  const Document doc =
      readRtf(sheet +
              "\\trowd\\ts22\\trgaph108\\trleft-108\\cellx2000\\cellx4000\\cellx6000"
              "\\pard\\plain\\ql\\intbl\\yts22 \\fs22 x\\cell"
              "\\pard\\plain\\ql\\sa120\\intbl\\yts22 \\fs22 own\\cell"
              "\\pard\\plain\\ql\\intbl\\yts11 \\fs22 normal\\cell"
              "\\pard\\plain\\ql\\sa160\\sl259\\slmult1\\intbl{\\trowd\\ts22\\trgaph108\\trleft-108"
              "\\cellx2000\\cellx4000\\cellx6000\\row}"
              "\\pard\\plain\\ql\\sa160\\sl259\\slmult1\\fs22 after\\par}");
  ASSERT_TRUE(doc.body.at(0).table);
  const Row& row = doc.body.at(0).table->rows.at(0);
  ASSERT_EQ(row.cells.size(), 3u);
  const ParaFormat& x = row.cells[0].blocks.at(0).paragraph->format;
  EXPECT_EQ(x.spaceAfter, 0);
  EXPECT_EQ(x.lineSpacing, 0);
  EXPECT_EQ(row.cells[1].blocks.at(0).paragraph->format.spaceAfter, 120);  // its own
  const ParaFormat& normal = row.cells[2].blocks.at(0).paragraph->format;
  EXPECT_EQ(normal.spaceAfter, 160);
  EXPECT_EQ(normal.lineSpacing, 259);
  EXPECT_EQ(row.def->cells.size(), 3u);
  EXPECT_EQ(row.def->left, -108);
  EXPECT_EQ(doc.body.at(1).paragraph->format.spaceAfter, 160);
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
  deep += "{\\s500\\sbasedon500\\qc Self;}{\\s501\\sbasedon999\\qr Orphan;}}";
  const Document doc =
      readRtf("{\\rtf1" + deep +
              "\\pard\\plain\\s199 a\\par\\pard\\plain\\s500 b\\par\\pard\\plain\\s501 c\\par"
              "\\pard\\plain\\s30 d\\pard\\plain\\s1199 e\\par}");
  ASSERT_EQ(doc.body.size(), 4u);
  EXPECT_EQ(doc.body[0].paragraph->runs.at(0).format.halfPoints, 20);  // Normal's, 199 styles down
  EXPECT_TRUE(doc.body[0].paragraph->runs.at(0).format.bold);
  EXPECT_EQ(doc.body[1].paragraph->format.alignment, Alignment::Center);
  EXPECT_EQ(doc.body[2].paragraph->format.alignment, Alignment::Right);
  EXPECT_EQ(doc.body[3].paragraph->runs.at(0).text, "d");  // an unknown style
  EXPECT_EQ(doc.body[3].paragraph->runs.at(1).text, "e");

  const Document loop = read("\\pard\\plain\\s30 x\\par");  // based on \s31, which is italic
  EXPECT_TRUE(loop.body.at(0).paragraph->runs.at(0).format.italic);

  const Document open =
      readRtf("{\\rtf1{\\stylesheet{\\s0\\fs20 Normal;}{\\s1 text \\pard\\plain\\s1 x\\par}");
  EXPECT_TRUE(open.body.empty());  // everything after the open sheet belongs to it
}

}  // namespace
}  // namespace quillo::engine
