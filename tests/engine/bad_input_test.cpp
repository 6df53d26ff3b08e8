// Hostile and broken RTF: the engine lays out what it can and always ends.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cctype>
#include <string>

#include "quillo_engine/engine.h"
#include "test_support.h"

namespace quillo::engine {
namespace {

using test::document;

std::string repeat(const std::string& piece, int times) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::string row(const std::string& cells) { return "\\trowd" + cells + "\\pard\\intbl x\\cell\\row"; }

struct BadCase {
  const char* name;
  std::string rtf;
  int minPages;
};

class BadInputTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInputTest, LaysOutWhatItCan) {
  const RenderedDocument doc(GetParam().rtf);
  EXPECT_GE(doc.pageCount(), GetParam().minPages) << GetParam().name;
  QImage image(60, 60, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int page = 0; page < std::min(doc.pageCount(), 3); ++page)
    doc.paintPage(painter, page, QRectF(0, 0, 60, 60));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInputTest,
    ::testing::Values(
        BadCase{"empty", "", 1}, BadCase{"not rtf", "plain words, no braces", 1},
        BadCase{"unbalanced open", "{\\rtf1{{{{ text \\b bold", 1},
        BadCase{"unbalanced close", "}}}{\\rtf1 text}}}}\\par}", 1},
        BadCase{"100000 nested groups", "{\\rtf1 " + repeat("{", 100000) + "deep" + repeat("}", 100000) + "}",
                1},
        BadCase{"100000 groups never closed", "{\\rtf1 " + repeat("{\\b x", 100000), 1},
        BadCase{"font size 0", document("\\fs0 tiny\\par"), 1},
        BadCase{"huge font size", document("\\fs99999999 huge\\par"), 1},
        BadCase{"negative cellx", document(row("\\cellx-5000\\cellx-100")), 1},
        BadCase{"huge cellx", document(row("\\cellx2147483647")), 1},
        BadCase{"cellx going backwards", document(row("\\cellx5000\\cellx100\\cellx3000")), 1},
        BadCase{
            "row of 500 cells",
            document("\\trowd" + repeat("\\cellx50", 500) + repeat("\\pard\\intbl abc\\cell", 500) + "\\row"),
            1},
        BadCase{"cell narrower than a letter",
                document(row("\\trgaph60\\cellx10") + "\\pard\\intbl WWWWWW\\cell\\row"), 1},
        BadCase{"word wider than the page", document(repeat("W", 5000) + "\\par"), 2},
        BadCase{"page size 0", "{\\rtf1\\paperw0\\paperh0 text\\par}", 1},
        BadCase{"page of 10 metres", "{\\rtf1\\paperw566929\\paperh566929 text\\par}", 1},
        BadCase{"margins larger than the page",
                "{\\rtf1\\paperw1000\\paperh1000\\margl5000\\margr5000\\margt9000 text\\par}", 1},
        BadCase{"missing font table", "{\\rtf1\\f5\\fs20 no fonts \\'f5\\par}", 1},
        BadCase{"unicode out of range", document("\\u2147483647 \\u-2147483648 \\u55296 x\\par"), 1},
        BadCase{"cells without rows", document("\\pard\\intbl a\\cell b\\cell"), 1},
        BadCase{"rows without cells", document("\\row\\nestrow\\row"), 1},
        BadCase{"deep itap", document("\\pard\\intbl\\itap999999 x\\nestcell\\nestrow\\cell\\row"), 1},
        BadCase{"nested table props only", document("{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}"), 1},
        BadCase{"tab flood", document(repeat("\\tab", 20000) + "x\\par"), 1},
        BadCase{"tab stops beyond the page",
                document("\\pard\\tqr\\tx99999999\\tqdec\\tx-500 \\tab 1,5\\tab x\\par"), 1},
        BadCase{"huge indents", document("\\pard\\li99999999\\ri99999999\\fi-99999999 text\\par"), 1},
        BadCase{"huge space before", document("\\pard\\sb99999999\\sa99999999 text\\par\\pard next\\par"), 1},
        BadCase{"keep everything", document(repeat("\\pard\\keep\\keepn line\\line line\\par", 2000)), 2},
        BadCase{
            "kept row taller than a page",
            document("\\trowd\\trkeep\\cellx3000\\pard\\intbl " + repeat("x\\line ", 500) + "\\cell\\row"),
            2},
        BadCase{"binary bytes", std::string("{\\rtf1 \0\x01\xff\xfe{\\bin5 \0\0\0\0\0}\x7f}", 20), 1},
        BadCase{"page breaks only", document(repeat("\\page", 300)), 300},
        BadCase{"long word in a narrow cell",
                document("\\trowd\\cellx10\\pard\\intbl " + repeat("W", 30000) + "\\cell\\row"), 100},
        BadCase{"long word after a decimal tab",
                document("\\pard\\tqdec\\tx4000 \\tab " + repeat("9", 30000) + "\\par"), 2},
        BadCase{"1000 tab stops on 20000 paragraphs",
                document("\\pard" + repeat("\\tx100", 1000) + " " + repeat("x\\par ", 20000)), 2},
        BadCase{"10000 cell definitions for 5000 rows",
                document("\\trowd" + repeat("\\cellx10", 10000) + repeat("\\pard\\intbl x\\cell\\row", 5000)),
                2},
        BadCase{
            "tab stops in 100000 nested groups",
            "{\\rtf1\\pard" + repeat("\\tx100", 64) + repeat("{", 100000) + "x" + repeat("}", 100000) + "}",
            1},
        BadCase{
            "absurd borders, padding and shading",
            document("\\pard\\box\\brdrw99999999\\brsp99999999\\brdrcf-7\\cbpat99999\\shading-5 x\\par"
                     "\\trowd\\trrh-99999999\\trpaddl-99\\trpaddfl3\\clpadl99999999\\clpadfl3\\clshdng99999"
                     "\\clcbpat-3\\clbrdrb\\brdrdb\\brdrw99999\\cellx3000\\pard\\intbl y\\cell\\row"),
            1},
        BadCase{"2000 merged rows of 500 cells",
                document("\\trowd" + repeat("\\clvmgf\\clbrdrb\\brdrs\\cellx10", 500) +
                         repeat("\\pard\\intbl x\\cell", 500) + "\\row\\trowd" +
                         repeat("\\clvmrg\\cellx10", 500) +
                         repeat(repeat("\\pard\\intbl\\cell", 500) + "\\row", 2000)),
                1},
        BadCase{"heading rows only, taller than the page",
                document(repeat("\\trowd\\trhdr\\cellx1000\\pard\\intbl x\\line x\\line x\\cell\\row", 300) +
                         "\\trowd\\cellx1000\\pard\\intbl y\\cell\\row"),
                2},
        BadCase{"empty row taller than the page",
                document("\\trowd\\trrh99999999\\cellx1000\\pard\\intbl\\cell\\row x\\par"), 1}),
    [](const ::testing::TestParamInfo<BadCase>& param) {
      std::string name = param.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace quillo::engine
