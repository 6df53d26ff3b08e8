/*
 * Checks the RTF reader by feeding it small documents, mostly built inline or wrapped by
 * test::document, and asserting on the Document it returns. The tests cover the font and colour
 * tables, text decoding by font charset or code page, page setup and its defaults, paragraph and
 * character formats, tables (including nested ones), header and footer stories, and per-range font
 * switches. The helpers paragraph() and text() let each test reach a body paragraph and compare
 * its joined run text code point by code point. Every test is independent and reads its own
 * document.
 */
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "rtf/rtf_reader.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;

// at() throws if the index is out of range, and the block at i must hold a paragraph, because it
// is dereferenced.
const Paragraph& paragraph(const Document& doc, std::size_t i) { return *doc.body.at(i).paragraph; }

// Runs are joined as UTF-8 and then converted to UTF-32, so expected strings compare by code point
// however many bytes each character takes.
std::u32string text(const Paragraph& p) {
  std::string utf8;
  for (const Run& run : p.runs) utf8 += run.text;
  return QString::fromStdString(utf8).toStdU32String();
}

// The \*\panose group inside the Wingdings entry is not part of its name, and the entry without
// \fcharset is read with charset 1 and keeps its declared number 7, not its position in the table.
TEST(ReaderTest, ReadsFontTableWithCharsetsAndNames) {
  const Document doc = readRtf(
      "{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset238 Times New Roman CE;}{\\f1\\fnil\\fcharset2 "
      "{\\*\\panose 0502}Wingdings;}{\\f7 Courier New;}}}");
  ASSERT_EQ(doc.fonts.size(), 3u);
  EXPECT_EQ(doc.fonts[0].family, "Times New Roman CE");
  EXPECT_EQ(doc.fonts[0].charset, 238);
  EXPECT_EQ(doc.fonts[1].family, "Wingdings");
  EXPECT_EQ(doc.fonts[1].charset, 2);
  EXPECT_EQ(doc.fonts[2].number, 7);
  EXPECT_EQ(doc.fonts[2].charset, 1);
}

struct DecodeCase {
  const char* setup;  // font table and code page
  const char* body;
  std::u32string expected;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesTextByFontCharsetElseCodePage) {
  // The document is assembled as {\rtf1, then the setup, then the body, then \par}, so each case
  // gives one paragraph.
  const std::string rtf = std::string("{\\rtf1") + GetParam().setup + GetParam().body + "\\par}";
  const Document doc = readRtf(rtf);
  ASSERT_FALSE(doc.body.empty());
  EXPECT_EQ(text(paragraph(doc, 0)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Charsets, DecodeTest,
    ::testing::Values(
        DecodeCase{"\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial;}}", "\\f0 \xF5\xFB\\'d5", U"őűŐ"},
        DecodeCase{"\\ansicpg1250{\\fonttbl{\\f0\\fcharset0 Arial;}}", "\\f0 \xF5\xFB", U"õû"},
        DecodeCase{"\\ansicpg1250{\\fonttbl{\\f0\\fcharset204 Arial;}}", "\\f0 \xC0\xFF", U"Ая"},
        DecodeCase{"\\ansicpg1250{\\fonttbl{\\f0 Arial;}}", "\\f0 \xF5", U"ő"},  // no charset: \ansicpg
        DecodeCase{"\\ansicpg1252{\\fonttbl{\\f0 Arial;}}", "\\f0 \xF5", U"õ"},
        DecodeCase{"{\\fonttbl{\\f1\\fcharset2 Wingdings;}}", "\\f1 lnquvw\\'d8\\'fc\\'a7", U"●■❑◆❖⬥➢✓▪"},
        DecodeCase{"{\\fonttbl{\\f1\\fcharset2 Symbol;}}", "\\f1 abg", U"αβγ"},
        DecodeCase{"", "\\uc1\\u337?x", U"őx"},            // \uN skips its fallback
        DecodeCase{"", "\\uc2\\u-3999ab c", U"\uF061 c"},  // negative: plus 65536
        DecodeCase{"", "\\u99999999 x", U"\uFFFD"},        // out of range
        DecodeCase{"", "{\\*\\unknowndest hidden}{\\foo shown}", U"shown"},
        DecodeCase{"", "a\\tab b\\line c\\page d\\~e", U"a\tb\nc\fd\u00A0e"},
        DecodeCase{"", "\\emdash\\endash\\bullet\\lquote\\rquote", U"—–•‘’"}),
    [](const ::testing::TestParamInfo<DecodeCase>& param) { return "case" + std::to_string(param.index); });

// Page values are stored as read, with no unit conversion.
TEST(ReaderTest, ReadsPageSetup) {
  const Document doc = readRtf(
      "{\\rtf1\\paperw16838\\paperh11906\\margl720\\margr721\\margt722\\margb723\\headery567\\footery568"
      "\\landscape\\deftab709 x\\par}");
  EXPECT_EQ(doc.page.paperWidth, 16838);
  EXPECT_EQ(doc.page.paperHeight, 11906);
  EXPECT_EQ(doc.page.marginLeft, 720);
  EXPECT_EQ(doc.page.marginRight, 721);
  EXPECT_EQ(doc.page.marginTop, 722);
  EXPECT_EQ(doc.page.marginBottom, 723);
  EXPECT_EQ(doc.page.headerY, 567);
  EXPECT_EQ(doc.page.footerY, 568);
  EXPECT_TRUE(doc.page.landscape);
  EXPECT_EQ(doc.page.defaultTab, 709);
}

// These are the values the reader gives when the document sets no page setup.
TEST(ReaderTest, DefaultsToTheRtfPageWithoutSetup) {
  const Document doc = readRtf("{\\rtf1 x\\par}");
  EXPECT_EQ(doc.page.paperWidth, 12240);
  EXPECT_EQ(doc.page.paperHeight, 15840);
  EXPECT_EQ(doc.page.marginLeft, 1800);
  EXPECT_EQ(doc.page.marginRight, 1800);
  EXPECT_EQ(doc.page.marginTop, 1440);
  EXPECT_EQ(doc.page.marginBottom, 1440);
  EXPECT_EQ(doc.page.headerY, 720);
  EXPECT_EQ(doc.page.footerY, 720);
}

// Tabs keep their \tx order (8504, 9000, 4819, 100) rather than being sorted by position, and each
// kind and leader word applies to the next \tx. The second paragraph's \pard resets the indents
// and clears the tabs.
TEST(ReaderTest, ParagraphFormatIsTheOneInForceAtTheParagraphEnd) {
  const Document doc = readRtf(document(
      "\\pard\\li1134\\ri567\\fi-283\\sb100\\sa200\\qj\\keep\\keepn\\tqr\\tldot\\tx8504\\tqdec\\tx9000"
      "\\tqc\\tlhyph\\tx4819\\tlul\\tx100 a\\par\\pard\\qc b\\par"));
  const ParaFormat& f = paragraph(doc, 0).format;
  EXPECT_EQ(f.leftIndent, 1134);
  EXPECT_EQ(f.rightIndent, 567);
  EXPECT_EQ(f.firstIndent, -283);
  EXPECT_EQ(f.spaceBefore, 100);
  EXPECT_EQ(f.spaceAfter, 200);
  EXPECT_EQ(f.alignment, Alignment::Justify);
  EXPECT_TRUE(f.keep);
  EXPECT_TRUE(f.keepNext);
  ASSERT_EQ(f.tabs.size(), 4u);
  EXPECT_EQ(f.tabs[0].position, 8504);
  EXPECT_EQ(f.tabs[0].kind, TabKind::Right);
  EXPECT_EQ(f.tabs[0].leader, TabLeader::Dots);
  EXPECT_EQ(f.tabs[1].kind, TabKind::Decimal);
  EXPECT_EQ(f.tabs[1].leader, TabLeader::None);
  EXPECT_EQ(f.tabs[2].kind, TabKind::Center);
  EXPECT_EQ(f.tabs[2].leader, TabLeader::Hyphens);
  EXPECT_EQ(f.tabs[3].kind, TabKind::Left);
  EXPECT_EQ(f.tabs[3].leader, TabLeader::Underline);
  const ParaFormat& g = paragraph(doc, 1).format;
  EXPECT_EQ(g.alignment, Alignment::Center);
  EXPECT_EQ(g.leftIndent, 0);
  EXPECT_TRUE(g.tabs.empty());
}

// Each of the six format changes starts a new run. \plain resets every flag, the font and the size
// together, which is why run 5 equals a default CharFormat.
TEST(ReaderTest, CharacterFormatsSplitRuns) {
  const Document doc = readRtf(document("a\\b b\\b0\\i c\\i0\\ul d\\ulnone\\f2\\fs28 e\\plain f\\par"));
  const auto& runs = paragraph(doc, 0).runs;
  ASSERT_EQ(runs.size(), 6u);
  EXPECT_TRUE(runs[1].format.bold);
  EXPECT_TRUE(runs[2].format.italic);
  EXPECT_TRUE(runs[3].format.underline);
  EXPECT_EQ(runs[4].format.font, 2);
  EXPECT_EQ(runs[4].format.halfPoints, 28);
  EXPECT_EQ(runs[5].format, CharFormat{});  // \plain: default font, 12 pt, no flags
}

TEST(ReaderTest, GroupsRestoreFormatting) {
  // Closing the group restores the format from before it, so "b" is not bold.
  const Document doc = readRtf(document("{\\b a}b\\par"));
  const auto& runs = paragraph(doc, 0).runs;
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0].format.bold);
  EXPECT_FALSE(runs[1].format.bold);
}

TEST(ReaderTest, ReadsTableRowsCellsAndRowDefinition) {
  // \clbrdrr sets the cell's right border and \clbrdrb its bottom border; a side that is not
  // named, such as the top, keeps width 0.
  const Document doc =
      readRtf(document("\\trowd\\trgaph60\\trleft567\\trqc\\trkeep\\clbrdrr\\brdrs\\brdrw10\\clbrdrb\\brdrs\\"
                       "brdrw15\\cellx1701"
                       "\\cellx3969\r\n\\pard\\intbl A\\cell\r\n\\pard\\intbl B\\par C\\cell\r\n\\row\r\n"
                       "\\pard\\intbl D\\cell\\pard\\intbl E\\cell\\row\\pard after\\par"));
  // The table is one body block and the paragraph after \row is the next.
  ASSERT_EQ(doc.body.size(), 2u);
  const Table& table = *doc.body[0].table;
  ASSERT_EQ(table.rows.size(), 2u);
  const RowDef& def = *table.rows[0].def;
  EXPECT_EQ(def.gap, 60);
  EXPECT_EQ(def.left, 567);
  EXPECT_EQ(def.alignment, RowAlignment::Center);
  EXPECT_TRUE(def.keep);
  ASSERT_EQ(def.cells.size(), 2u);
  EXPECT_EQ(def.cells[0].right, 1701);
  EXPECT_EQ(def.cells[0].rightBorder.width, 10);
  EXPECT_EQ(def.cells[0].bottom.width, 15);
  EXPECT_EQ(def.cells[0].top.width, 0);
  EXPECT_EQ(def.cells[1].right, 3969);
  EXPECT_EQ(def.cells[1].rightBorder.width, 0);
  ASSERT_EQ(table.rows[0].cells.size(), 2u);
  EXPECT_EQ(table.rows[0].cells[1].blocks.size(), 2u);  // "B" and "C"
  // Rows compare equal by pointer, so the second row, which has no \trowd of its own, shares the
  // first row's definition object.
  EXPECT_EQ(table.rows[1].def, table.rows[0].def);      // the definition in force carries over
  EXPECT_EQ(text(*doc.body[1].paragraph), U"after");
}

TEST(ReaderTest, NestsTablesInsideCells) {
  // The shape the report conversion writes: a level-2 table inside the outer cell.
  const Document doc = readRtf(document(
      "\\trowd\\trgaph60\r\n\\cellx2835\r\n\\pard\\intbl Outer\\par\r\n\r\n\r\n"
      "\\pard\\intbl\\itap2 X{\\nestcell{\\nonesttables \\par}}\r\n"
      "{{\\*\\nesttableprops\\trowd\\trgaph60\\trkeep\\cellx1134\\nestrow}{\\nonesttables \\par}}\r\n"
      "\\pard\\intbl\\cell\r\n\\row\r\n"));
  ASSERT_EQ(doc.body.size(), 1u);
  const Table& outer = *doc.body[0].table;
  ASSERT_EQ(outer.rows.size(), 1u);
  ASSERT_EQ(outer.rows[0].cells.size(), 1u);
  const auto& blocks = outer.rows[0].cells[0].blocks;
  // The nested table sits among the cell's blocks in document order, between the paragraphs around
  // it.
  ASSERT_EQ(blocks.size(), 3u);  // "Outer", the nested table, the empty closing paragraph
  EXPECT_EQ(text(*blocks[0].paragraph), U"Outer");
  ASSERT_TRUE(blocks[1].table);
  const Table& inner = *blocks[1].table;
  ASSERT_EQ(inner.rows.size(), 1u);
  EXPECT_TRUE(inner.rows[0].def->keep);
  ASSERT_EQ(inner.rows[0].def->cells.size(), 1u);
  EXPECT_EQ(inner.rows[0].def->cells[0].right, 1134);
  EXPECT_EQ(text(*inner.rows[0].cells[0].blocks[0].paragraph), U"X");
  EXPECT_TRUE(blocks[2].paragraph);
}

TEST(ReaderTest, HeaderAndFooterAreStoriesOfTheirOwn) {
  // The header and footer groups fill doc.header and doc.footer instead of the body, and they
  // leave no formatting behind for "Body".
  const Document doc =
      readRtf(document("{\\header\\pard\\qr Head\\par}{\\footer\\plain\\f0\\fs16}Body\\par"));
  ASSERT_EQ(doc.header.size(), 1u);
  EXPECT_EQ(text(*doc.header[0].paragraph), U"Head");
  ASSERT_EQ(doc.footer.size(), 1u);  // an empty footer still holds one empty line
  EXPECT_TRUE(doc.footer[0].paragraph->runs.empty());
  // The paragraph mark keeps the \fs16 size even though the line has no runs.
  EXPECT_EQ(doc.footer[0].paragraph->markFormat.halfPoints, 16);
  ASSERT_EQ(doc.body.size(), 1u);
  EXPECT_EQ(text(paragraph(doc, 0)), U"Body");
}

TEST(ReaderTest, TrailingBlankAfterTheLastParagraphIsNoParagraph) {
  // Trailing whitespace after the last \par adds no paragraph, but after \page the trailing text
  // forms a second one.
  EXPECT_EQ(readRtf(document("a\\par\r\n ")).body.size(), 1u);
  EXPECT_EQ(readRtf(document("a\\par\\page ")).body.size(), 2u);  // a page break keeps it
}

TEST(ReaderTest, ReadsTheColourTableWithItsAutoEntries) {
  // Each empty entry in the colour table, such as the first and the last, is read as kAutoColor.
  const Document doc =
      readRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue255;;}x\\par}");
  ASSERT_EQ(doc.colors.size(), 4u);
  EXPECT_EQ(doc.colors[0], kAutoColor);
  EXPECT_EQ(doc.colors[1], 0xFF0000u);
  EXPECT_EQ(doc.colors[2], 0x0080FFu);
  // color() returns the given fallback both for an automatic entry (0 and 3) and for an index past
  // the table's four entries (99).
  EXPECT_EQ(doc.color(0, kBlack), kBlack);
  EXPECT_EQ(doc.color(2, kBlack), 0x0080FFu);
  EXPECT_EQ(doc.color(3, 0x123456), 0x123456u);
  EXPECT_EQ(doc.color(99, kBlack), kBlack);
  EXPECT_EQ(doc.body.size(), 1u);  // the table's text is not the document's
}

// As the common desktop word processor writes a heading: \af after \loch, \hich and \dbch
// names the face of that range of characters; after \rtlch or \ltrch that of right-to-left text.
TEST(ReaderTest, EachCharacterRangeIsDrawnInTheFaceItsSwitchNames) {
  const Document doc = readRtf(
      "{\\rtf1\\deff0{\\fonttbl{\\f0 Times;}{\\f1 A;}{\\f2 B;}{\\f3 C;}{\\f4 D;}}"
      "\\pard\\plain \\rtlch\\af4 \\ltrch\\af4 \\loch\\af1\\hich\\af2\\dbch\\af3 x\\u233?y\\u20013?"
      "{\\plain z\\u233?}\\par}");
  const Paragraph& p = paragraph(doc, 0);
  std::vector<std::pair<std::string, int>> runs;
  for (const quillo::engine::Run& run : p.runs) runs.emplace_back(run.text, run.format.font);
  const std::vector<std::pair<std::string, int>> want = {
      {"x", 1}, {"\xC3\xA9", 2}, {"y", 1}, {"\xE4\xB8\xAD", 3}, {"z\xC3\xA9", 0}};
  EXPECT_EQ(runs, want);
}

}  // namespace
}  // namespace quillo::engine
