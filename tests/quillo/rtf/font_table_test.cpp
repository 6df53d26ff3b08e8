#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "quillo/rtf/rtf_document.h"

namespace quillo {
namespace {

struct FontTableCase {
  const char* name;
  std::string setup;
  std::vector<std::string> fonts;
};

void PrintTo(const FontTableCase& c, std::ostream* os) { *os << c.name; }

class FontTableTest : public ::testing::TestWithParam<FontTableCase> {};

TEST_P(FontTableTest, ReadsTheFontsInNumberOrder) {
  RTFDocument document;
  document.CreateFontTable(GetParam().setup);
  std::vector<std::string> names;
  for (const RTFFont& font : document.Fonts()) names.push_back(font.FontName());
  EXPECT_EQ(names, GetParam().fonts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontTableTest,
    ::testing::Values(
        FontTableCase{"TwoFonts",
                      R"({\rtf1{\fonttbl{\f0\fswiss\fcharset238 Arial;}{\f1\fnil\fcharset2 Wingdings;}}\f0)",
                      {"Arial", "Wingdings"}},
        FontTableCase{
            "InnerBlanksKept", R"({\fonttbl{\f0\froman Times New Roman CE;}})", {"Times New Roman CE"}},
        FontTableCase{"StopsAtAGap", R"({\fonttbl{\f0\fnil Arial;}{\f2\fnil Courier;}})", {"Arial"}},
        FontTableCase{"NotAnRTFParser",
                      R"({\fonttbl{\f0{\*\panose 02020603050405020304}Times New Roman;}})",
                      {"02020603050405020304}Times New Roman"}},
        FontTableCase{
            "EntriesAfterTableEndIgnored", R"({\fonttbl{\f0\fnil Arial;}}{\f1\fnil Late;})", {"Arial"}},
        FontTableCase{"NoFontTableGivesDefaults", R"({\rtf1\ansi\paperw11906})", {"Arial", "Wingdings"}},
        FontTableCase{"NoTableEndGivesDefaults", R"({\fonttbl{\f0\fnil Arial;})", {"Arial", "Wingdings"}},
        // An entry that never reaches its ";" is not recorded.
        FontTableCase{"EntryWithoutSemicolon", R"({\fonttbl{\f0\fnil Arial}})", {"Arial", "Wingdings"}},
        FontTableCase{"BackslashWithoutBlank", R"({\fonttbl{\f0\fnil Arial;}{\f1\fnil;}})", {"Arial"}},
        FontTableCase{"EmptyText", "", {"Arial", "Wingdings"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace quillo
