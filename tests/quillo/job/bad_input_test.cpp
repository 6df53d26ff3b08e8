// Hostile job texts: the conversion and the check must end, without reading past the
// end, and report what the rules give.
#include <gtest/gtest.h>

#include "quillo/job/convert_job.h"
#include "quillo/markup/check_markup.h"

namespace quillo {
namespace {

std::string Repeat(std::string_view piece, size_t times) {
  std::string text;
  text.reserve(piece.size() * times);
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

const std::string kThirtyDigits(30, '9');

std::vector<std::string> HostileTexts() {
  return {
      std::string("a\0b[B\0]\0\r\n\0", 11),
      "[[[[[[[[",
      "text [TABLE",
      "[TABR",
      "[LI" + kThirtyDigits + "]x\r\n[FS" + kThirtyDigits + "]y\r\n[TAB" + kThirtyDigits + "]z",
      "[FI-" + kThirtyDigits + "]x[BW" + kThirtyDigits + "][RI" + kThirtyDigits + "]",
      "[TABLE]\r\n[TR][TD" + kThirtyDigits + "]x[/TD]\r\n[TD]",
      "[TABLE][TABLE][TABLE]\r\n[/TABLE]",
      Repeat("[B]x[/B]", 200000),
      Repeat("x", 10 * 1024 * 1024),
      Repeat("[TAB10]a\r\n", 100000),
      "]\r\n[\r\n[/\r\n[]\r\n\r",
  };
}

TEST(BadInput, ConvertJobEndsOnHostileTexts) {
  for (const std::string& text : HostileTexts()) {
    for (const bool international : {false, true}) {
      std::map<std::string, std::string> written;
      const JobTexts texts{text, text, text, text};
      const std::string rtf =
          ConvertJob(texts, international,
                     [&written](std::string_view n, std::string_view t) { written[std::string(n)] = t; });
      EXPECT_TRUE(rtf.ends_with(" }"));
      EXPECT_TRUE(written.contains("druck.log"));
    }
  }
}

TEST(BadInput, CheckReportsWhatItFindsInHostileTexts) {
  const struct {
    std::string body;
    bool passed;
    std::string log;
  } cases[] = {
      {std::string("a\0[X\0]", 6), false,
       "Unbekannter Befehl ('" + std::string("X\0", 2) + "') in der Linie: 1\r\n"},
      {"x [B[I[U", false, "Ungeschlossene Befehlsdefinnition (fehlende ']') in der Linie: 1\r\n"},
      {"[LI" + kThirtyDigits + "][FS" + kThirtyDigits + "][TAB" + kThirtyDigits + "]", true, ""},
      {Repeat("[B]", 3), false,
       "Befehl 'B' ist doppelt ge\xF6"
       "ffnet (Linie: 1)\r\nBefehl 'B' ist doppelt ge\xF6"
       "ffnet (Linie: 1)\r\nBefehl 'B' bleibt offen (Ge\xF6"
       "ffnet in der Linie: 1)\r\n"},
  };
  for (const auto& c : cases) {
    const MarkupCheckResult result = CheckMarkupText(c.body);
    EXPECT_EQ(result.passed, c.passed);
    EXPECT_EQ(result.log, c.log.empty()
                              ? ""
                              : "Die Zeilennummern verstehen sich in der Datei 'druck.src'\r\n\r\n" + c.log);
  }
}

TEST(BadInput, CheckOfOneLongLineAndOfManyLinesEnds) {
  const std::string oneLine = Repeat("[AL]x", 2 * 1024 * 1024);
  EXPECT_TRUE(CheckMarkupText(oneLine).passed);
  const MarkupCheckResult manyLines = CheckMarkupText(Repeat("[B]\r\n[/B]\r\n", 500000));
  EXPECT_TRUE(manyLines.passed);
  EXPECT_EQ(manyLines.log, "");
}

}  // namespace
}  // namespace quillo
