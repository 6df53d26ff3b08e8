// List paragraphs: labels computed from \listtable and \listoverridetable, the labels a
// writer put in \listtext or \pntext, and a word processor's list document read whole.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>

#include "quillo_engine/engine.h"
#include "reference_json.h"
#include "rtf/lists.h"
#include "rtf/rtf_reader.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;
using test::drawnLines;
using test::Laid;
using test::layOut;

using test::run;

// List 10: "1." / "a)" / "i." / a Wingdings square written as Word writes symbol
// bullets; 20: upper Roman; 30: upper letters from C with "C.1." below; 40: no label;
// 50: a bullet followed by a space. Override 4 restarts list 10 at 5.
constexpr const char* kListTables =
    R"({\*\listtable)"
    R"({\list\listtemplateid1)"
    R"({\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720})"
    R"({\listlevel\levelnfc4\levelstartat1{\leveltext\'02\'01);}{\levelnumbers\'01;}\fi-360\li1440})"
    R"({\listlevel\levelnfc2\levelstartat1{\leveltext\'02\'02.;}{\levelnumbers\'01;}\fi-360\li2160})"
    R"({\listlevel\levelnfc23\f1{\leveltext\'01\u-3929 ?;}{\levelnumbers;}\fi-360\li2880}\listid10})"
    R"({\list{\listlevel\levelnfc1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid20})"
    R"({\list{\listlevel\levelnfc3\levelstartat3{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720})"
    R"({\listlevel\levelnfc0{\leveltext\'04\'00.\'01.;}{\levelnumbers\'01\'03;}\fi-360\li1440}\listid30})"
    R"({\list{\listlevel\levelnfc255\levelfollow2{\leveltext\'00;}{\levelnumbers;}}\listid40})"
    R"({\list{\listlevel\levelnfc23\levelfollow1{\leveltext\'01\'95;}{\levelnumbers;}}\listid50}})"
    R"({\*\listoverridetable{\listoverride\listid10\listoverridecount0\ls1}{\listoverride\listid20\ls2})"
    R"({\listoverride\listid30\ls3}{\listoverride\listid10\listoverridecount1)"
    R"({\lfolevel\listoverridestartat\levelstartat5}\ls4}{\listoverride\listid40\ls5})"
    R"({\listoverride\listid50\ls6}})";

std::string item(int ls, int level, const std::string& text) {
  return "\\pard\\ls" + std::to_string(ls) + "\\ilvl" + std::to_string(level) + " " + text + "\\par ";
}

// Text lines of a document's PDF, blanks collapsed.
std::vector<std::string> pdfLines(const std::string& rtf) {
  QTemporaryDir dir;
  RenderedDocument doc(rtf);
  const QString pdf = dir.filePath("list.pdf");
  EXPECT_TRUE(doc.writePdf(pdf, {}));
  std::vector<std::string> lines;
  for (const QString& line : run("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"}).split('\n'))
    if (!line.simplified().isEmpty()) lines.push_back(line.simplified().toStdString());
  return lines;
}

TEST(ListTest, LabelsCountPerListAndLevelInTheirFormats) {
  const std::string body = item(1, 0, "One") + item(1, 1, "Sub one") + item(1, 1, "Sub two") +
                           item(1, 2, "Deep one") + item(1, 2, "Deep two") + item(1, 3, "Wing bullet") +
                           item(1, 1, "Sub three") + item(1, 0, "Two") + item(1, 1, "Restarted") +
                           item(2, 0, "Roman one") + item(2, 0, "Roman two") + item(3, 0, "Letter three") +
                           item(3, 1, "Multi one") + item(3, 1, "Multi two") + item(3, 0, "Letter four") +
                           item(3, 1, "Multi restarted") + item(1, 0, "Three") + item(4, 0, "Five") +
                           item(4, 0, "Six") + item(5, 0, "None") + item(6, 0, "Space bullet") +
                           item(1, 0, "Four") + item(99, 0, "Undefined list") + item(1, 7, "Undefined level");
  const std::vector<std::string> expected = {"1. One",
                                             "a) Sub one",
                                             "b) Sub two",
                                             "i. Deep one",
                                             "ii. Deep two",
                                             "\u25AA Wing bullet",
                                             "c) Sub three",
                                             "2. Two",
                                             "a) Restarted",
                                             "I. Roman one",
                                             "II. Roman two",
                                             "C. Letter three",
                                             "C.1. Multi one",
                                             "C.2. Multi two",
                                             "D. Letter four",
                                             "D.1. Multi restarted",
                                             "3. Three",
                                             "5. Five",
                                             "6. Six",
                                             "None",
                                             "\u2022 Space bullet",
                                             "4. Four",
                                             "Undefined list",
                                             "Undefined level"};
  EXPECT_EQ(pdfLines(document(body, kListTables)), expected);
}

// A label is laid out as if written at the paragraph's start: the same lines as the
// number typed by hand, with a tab to the hanging indent (or the next stop past it).
TEST(ListTest, LabelSitsWhereTheSameTextTypedByHandWould) {
  struct Case {
    std::string list;
    std::string typed;
  };
  const Case cases[] = {{item(1, 0, "First"), "\\pard\\fi-360\\li720 1.\\tab First\\par "},
                        {item(6, 0, "Spaced"), "\\pard \\'95 Spaced\\par "},
                        {"\\pard\\ls1\\ilvl0\\fi-100\\li200 Narrow hanging indent\\par ",
                         "\\pard\\fi-100\\li200 1.\\tab Narrow hanging indent\\par "},
                        {"\\pard\\ls1\\ilvl1\\tx2000\\fi-900\\li2200\\b Tab stop first\\par ",
                         "\\pard\\tx2000\\fi-900\\li2200\\b a)\\tab Tab stop first\\par "}};
  for (const Case& c : cases) {
    Laid list, typed;
    layOut(document(c.list, kListTables), list);
    layOut(document(c.typed), typed);
    const auto a = drawnLines(list, 0), b = drawnLines(typed, 0);
    ASSERT_EQ(a.size(), b.size()) << c.list;
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].text, b[i].text) << c.list;
      EXPECT_NEAR(a[i].left, b[i].left, 0.5) << c.list;
      EXPECT_NEAR(a[i].right, b[i].right, 0.5) << c.list;
    }
  }
}

// \leveljc: a right label ends at the first line's start, a centred one is centred
// there; the text still starts at the hanging indent.
TEST(ListTest, RightAndCentredLabelsAlignOnTheFirstLineStart) {
  for (const int jc : {0, 1, 2}) {
    const std::string tables = R"({\*\listtable{\list{\listlevel\levelnfc1\leveljc)" + std::to_string(jc) +
                               R"({\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid1}})"
                               R"({\*\listoverridetable{\listoverride\listid1\ls1}})";
    Laid list;
    layOut(document(item(1, 0, "One") + item(1, 0, "Two") + item(1, 0, "Three") + item(1, 0, "Four"), tables),
           list);
    const auto lines = drawnLines(list, 0);
    ASSERT_EQ(lines.size(), 4u);
    const char* numerals[] = {"I.", "II.", "III.", "IV."};
    const char* words[] = {"One", "Two", "Three", "Four"};
    for (std::size_t i = 0; i < 4; ++i) {
      Laid typed, alone;
      layOut(document(std::string("\\pard\\fi-360\\li720 ") + numerals[i] + "\\tab " + words[i] + "\\par"),
             typed);
      layOut(document(std::string("\\pard ") + numerals[i] + "\\par"), alone);
      const auto line = drawnLines(typed, 0).at(0);
      const auto label = drawnLines(alone, 0).at(0);
      const float overhang = jc == 2   ? label.right - label.left
                             : jc == 1 ? (label.right - label.left) / 2
                                       : 0;
      EXPECT_EQ(lines[i].text, line.text) << jc;
      EXPECT_NEAR(lines[i].left, line.left - overhang, 0.5) << jc << " " << numerals[i];
      EXPECT_NEAR(lines[i].right, line.right, 0.5) << jc << " " << numerals[i];  // the text at the indent
    }
  }
}

// A writer that leaves the bullet font out of the font table (\f7 here): the bullet is
// drawn by the face that draws symbol fonts; a number in a missing font (\f8) keeps the
// paragraph's font.
TEST(ListTest, BulletInAFontMissingFromTheTableIsDrawnAsASymbol) {
  const std::string tables =
      R"({\*\listtable{\list{\listlevel\levelnfc23{\leveltext\'01\u8226 ?;}{\levelnumbers;}\f7\fi-283\li425})"
      R"({\listlevel\levelnfc0{\leveltext\'02\'01.;}{\levelnumbers\'01;}\f8\fi-283\li850}\listid1}})"
      R"({\*\listoverridetable{\listoverride\listid1\ls1}})";
  Laid laid;
  layOut(document(item(1, 0, "Bullet") + item(1, 1, "Number"), tables), laid);
  const int symbolFace = laid.fonts.fallback(false, false);
  const int textFace = laid.fonts.resolve("Arial", false, false);
  ASSERT_NE(symbolFace, textFace);
  std::vector<int> faces;
  for (const GlyphRunItem& run : laid.pages.at(0).content.glyphRuns) faces.push_back(run.face);
  EXPECT_EQ(faces, (std::vector<int>{symbolFace, textFace, textFace}));  // •, Bullet; 1.Number
  EXPECT_EQ(drawnLines(laid, 0).at(0).text, "\u2022 Bullet");
}

// \listtext and \pntext hold the label as the writer computed it: drawn where no list
// table defines the paragraph's list, left out where the label is computed.
TEST(ListTest, WrittenLabelIsDrawnOnlyWhereNoListDefinesIt) {
  struct Case {
    std::string setup;
    std::string body;
    std::string line;
  };
  const Case cases[] = {
      {"", "\\pard{\\listtext\\pard\\plain\\f0\\fs20 3.\\tab}\\ls1\\fi-360\\li720 Item\\par", "3. Item"},
      {"", "\\pard{\\pntext\\f0 a)\\tab}\\fi-360\\li720 Item\\par", "a) Item"},
      {"", "\\pard{\\listtext \\'95\\tab}\\fi-360\\li720 Item\\par", "\xE2\x80\xA2 Item"},
      {kListTables, "\\pard{\\listtext 9.\\tab}\\ls1\\ilvl0 Item\\par", "1. Item"},
      {kListTables, "\\pard{\\listtext 9.\\tab}\\ls99\\fi-360\\li720 Item\\par", "9. Item"},
      {kListTables, "\\pard{\\pntext 9.\\tab}\\ls1\\ilvl0 Item\\par", "1. Item"},
      {"", "\\pard{\\listtext 1.\\tab}\\ls1 First\\par\\pard Second\\par", "1. First"},
      {"", "{\\header\\pard{\\listtext 7.\\tab}}\\pard First\\par\\pard Second\\par", "First"}};
  for (const Case& c : cases) {
    Laid laid;
    layOut(document(c.body, c.setup), laid);
    const auto lines = drawnLines(laid, 0);
    ASSERT_FALSE(lines.empty()) << c.body;
    EXPECT_EQ(lines.front().text, c.line) << c.body;
    if (lines.size() > 1) {
      EXPECT_EQ(lines[1].text, "Second") << c.body;  // no label carried on
    }
  }
}

TEST(ListTest, NumbersFollowTheirFormat) {
  struct Case {
    int format;
    int value;
    const char* text;
  };
  const Case cases[] = {{0, 12, "12"}, {1, 4, "IV"}, {2, 1994, "mcmxciv"}, {1, 4000, "4000"},
                        {3, 1, "A"},   {4, 26, "z"}, {4, 28, "bb"},        {3, 0, "0"},
                        {255, 3, ""},  {23, 1, ""},  {22, 7, "7"},         {1, 0, "0"}};
  for (const Case& c : cases)
    EXPECT_EQ(formatListNumber(c.format, c.value), c.text) << c.format << " " << c.value;
}

// Broken tables: more levels than nine, a level text longer than it says, a length
// beyond the text, placeholders of levels that do not exist, lists without levels.
TEST(ListTest, BrokenListTablesGiveLabelsOrNoneButKeepTheText) {
  std::string levels;
  for (int i = 0; i < 12; ++i)
    levels += R"({\listlevel\levelnfc0{\leveltext\'09\'00\'0A\'FF.;}{\levelnumbers\'01\'02\'03\'09;}})";
  const std::string tables =
      R"({\*\listtable{\list)" + levels + R"(\listid1}{\list\listid2}{\list{\listlevel)" +
      R"({\leveltext\'FF;}}\listid3}})" +
      R"({\*\listoverridetable{\listoverride\listid1\ls1}{\listoverride\listid2\ls2})" +
      R"({\listoverride\listid3\ls3}{\listoverride{\lfolevel\listoverridestartat\levelstartat-5}\ls4})"
      R"({\listoverride\listid1{\lfolevel\listoverrideformat{\listlevel\levelstartat7}}\ls5}})";
  Laid laid;
  layOut(document(item(1, 0, "A") + item(1, 8, "B") + item(2, 0, "C") + item(3, 0, "D") + item(4, 0, "E") +
                      item(5, 0, "F"),
                  tables),
         laid);
  const auto lines = drawnLines(laid, 0);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].text, "111. A");  // placeholders of levels beyond nine show the last level
  EXPECT_EQ(lines[1].text, "111. B");
  EXPECT_EQ(lines[2].text, "C");
  EXPECT_EQ(lines[3].text, "D");
  EXPECT_EQ(lines[4].text, "E");
  EXPECT_EQ(lines[5].text, "211. F");  // a format override without a restart counts on
}

TEST(ListTest, WrittenLabelIsBounded) {
  std::string label;
  for (int i = 0; i < 5000; ++i) label += "\\b x\\b0 y";
  const Document doc = readRtf(document("\\pard{\\listtext " + label + "}Item\\par"));
  ASSERT_EQ(doc.body.size(), 1u);
  std::size_t size = 0;
  for (const auto& run : doc.body[0].paragraph->label) size += run.text.size();
  EXPECT_EQ(size, 256u);
  EXPECT_EQ(doc.body[0].paragraph->runs.at(0).text, "Item");
}

// The word processor numbers its "new" list on from the list before (its \listtext says
// "1." where the list it points to has reached 5): the labels follow the list.
TEST(ListTest, WordProcessorListDocumentShowsItsWords) {
  const std::string fixtures = ENGINE_FIXTURES;
  const auto reference = test::readReference(fixtures + "/rtf-real/reference.json");
  QTemporaryDir dir;
  const QString pdf = dir.filePath("15-lists.pdf");
  run(QUILLO_RENDER, {QString::fromStdString(fixtures + "/rtf-real/15-lists.rtf"), "--pdf", pdf});
  const QString text = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
  EXPECT_EQ(test::pageWords(text), reference.at("15-lists").at(0));
  for (const char* label :
       {"\u2022 Rajtsz\u00E1m", "\u2013 bal", "ii. N35", "c) csapat", "V. Adatv", "12. Szab"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(label))) << label;
}

}  // namespace
}  // namespace quillo::engine
