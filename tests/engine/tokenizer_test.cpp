#include "rtf/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillo::engine {
namespace {

// Each token written as a short text: {, }, \word or \wordN, \symbol, 'hh, "text", #binary.
std::vector<std::string> tokens(std::string_view rtf) {
  Tokenizer tokenizer(rtf);
  std::vector<std::string> out;
  for (Token t = tokenizer.next(); t.kind != TokenKind::End; t = tokenizer.next()) {
    switch (t.kind) {
      case TokenKind::GroupOpen:
        out.push_back("{");
        break;
      case TokenKind::GroupClose:
        out.push_back("}");
        break;
      case TokenKind::ControlWord:
        out.push_back("\\" + std::string(t.word) + (t.hasParam ? std::to_string(t.param) : ""));
        break;
      case TokenKind::ControlSymbol:
        out.push_back(std::string("\\") + t.symbol);
        break;
      case TokenKind::HexByte:
        out.push_back("'" + std::to_string(t.byte));
        break;
      case TokenKind::Text:
        out.push_back("\"" + std::string(t.word) + "\"");
        break;
      case TokenKind::Binary:
        out.push_back("#" + std::string(t.word));
        break;
      case TokenKind::End:
        break;
    }
  }
  return out;
}

struct Case {
  const char* rtf;
  std::vector<std::string> expected;
};

class TokenizerTest : public ::testing::TestWithParam<Case> {};

TEST_P(TokenizerTest, SplitsTokens) { EXPECT_EQ(tokens(GetParam().rtf), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizerTest,
    ::testing::Values(Case{"{\\rtf1 a}", {"{", "\\rtf1", "\"a\"", "}"}},
                      Case{"\\b0 x", {"\\b0", "\"x\""}},    // the space delimits the word
                      Case{"\\b0  x", {"\\b0", "\" x\""}},  // a second space is text
                      Case{"\\li-567\\ri0", {"\\li-567", "\\ri0"}},
                      Case{"\\fs12x", {"\\fs12", "\"x\""}},  // any non-digit ends the parameter
                      Case{"\\'e9\\'FA", {"'233", "'250"}},
                      Case{"\\'zz", {"\\'", "\"zz\""}},  // malformed escape: text
                      Case{"\\{\\}\\\\", {"\\{", "\\}", "\\\\"}},
                      Case{"a\r\nb", {"\"a\"", "\"b\""}},                // line ends are not text
                      Case{"\\\r\n", {"\\par"}},                         // backslash before a line end
                      Case{"\\fs99999999999", {"\\fs2147483647"}},       // saturated
                      Case{"\\bin3 {}}x", {"\\bin3", "#{}}", "\"x\""}},  // binary bytes as data
                      Case{"\\bin2 \r\n}", {"\\bin2", "#\r\n", "}"}},    // line ends included
                      Case{"\\bin999999 ab", {"\\bin999999", "#ab"}},    // never beyond the end
                      Case{"\\bin0 x", {"\\bin0", "\"x\""}}, Case{"\\", {}}),
    [](const ::testing::TestParamInfo<Case>& param) { return "case" + std::to_string(param.index); });

}  // namespace
}  // namespace quillo::engine
