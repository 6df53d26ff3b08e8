#include "quillo/rtf/markup_arguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quillo {
namespace {

// Every argument read on its own, the way a single command reads it.
std::vector<std::optional<int16_t>> EachOnItsOwn(std::string_view text, const std::vector<size_t>& starts) {
  std::vector<std::optional<int16_t>> values;
  for (size_t start : starts) values.push_back(CollectDigits(ArgumentUpToBracket(text, start)));
  return values;
}

struct SharedCase {
  const char* text;
  std::vector<size_t> starts;
  std::vector<std::optional<int16_t>> digits;
};

void PrintTo(const SharedCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class DigitsOfArgumentsTest : public ::testing::TestWithParam<SharedCase> {};

TEST_P(DigitsOfArgumentsTest, ReadsEachArgumentUpToItsBracket) {
  EXPECT_EQ(CollectDigitsOfArguments(GetParam().text, GetParam().starts), GetParam().digits);
  EXPECT_EQ(EachOnItsOwn(GetParam().text, GetParam().starts), GetParam().digits);
}

constexpr std::nullopt_t kNone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(Cases, DigitsOfArgumentsTest,
                         ::testing::Values(SharedCase{"", {}, {}}, SharedCase{"[TAB", {4}, {kNone}},
                                           SharedCase{"[TAB1[TAB2[TABR3]x", {4, 9, 14}, {123, 23, 3}},
                                           SharedCase{"[TAB1]a[TAB2", {4, 11}, {1, 2}},
                                           SharedCase{"[TAB[TAB]", {4, 8}, {kNone, kNone}},
                                           SharedCase{"[TAB0[TAB", {4, 9}, {0, kNone}},
                                           SharedCase{"[TAB0[TAB0[TAB7]", {4, 9, 14}, {7, 7, 7}},
                                           SharedCase{"[TAB3[TAB2768]", {4, 9}, {32767, 2768}},
                                           SharedCase{"[TAB3[TAB2767]", {4, 9}, {32767, 2767}},
                                           SharedCase{"[TAB1[TAB0000]", {4, 9}, {10000, 0}},
                                           SharedCase{"[TAB1[TAB00000]", {4, 9}, {32767, 0}},
                                           SharedCase{"[TAB0[TAB00000]", {4, 9}, {0, 0}},
                                           SharedCase{"12]34", {0, 0, 1, 3, 5}, {12, 12, 2, 34, kNone}}));

// Every text of up to seven characters over a small alphabet, with arguments starting
// at every position and at every third one: the shared reading must give what each
// argument read on its own gives, across "]", leading zeros and the 16-bit limit.
TEST(DigitsOfArgumentsTest, AgreesWithReadingEachOnItsOwn) {
  constexpr std::string_view kAlphabet = "]0139x";
  for (size_t length = 0; length <= 7; ++length) {
    std::string text(length, kAlphabet[0]);
    std::vector<size_t> counters(length, 0);
    for (;;) {
      for (size_t step : {size_t{1}, size_t{3}}) {
        std::vector<size_t> starts;
        for (size_t at = 0; at < length; at += step) starts.push_back(at);
        ASSERT_EQ(CollectDigitsOfArguments(text, starts), EachOnItsOwn(text, starts)) << text;
      }
      size_t digit = 0;
      while (digit < length && ++counters[digit] == kAlphabet.size()) counters[digit++] = 0;
      if (digit == length) break;
      for (size_t i = 0; i < length; ++i) text[i] = kAlphabet[counters[i]];
    }
  }
}

}  // namespace
}  // namespace quillo
