#include "quillo/markup/check_markup.h"

#include "quillo/markup/markup_checker.h"

namespace quillo {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kLogHead = "Die Zeilennummern verstehen sich in der Datei 'druck.src'\r\n\r\n";

}  // namespace

MarkupCheckResult CheckMarkupText(std::string_view body) {
  MarkupChecker checker;
  MarkupCheckResult result;
  std::string_view rest = body;
  for (;;) {
    const size_t end = rest.find(kLineEnd);
    if (!checker.CheckLine(rest.substr(0, end))) result.passed = false;
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + kLineEnd.size());
    checker.NextLine();
  }
  checker.CloseCheck();
  if (!checker.Log().empty()) {
    result.log = kLogHead;
    result.log += checker.Log();
  }
  return result;
}

bool CheckMarkup(std::string_view body, const CheckFileWriter& writeFile) {
  const MarkupCheckResult result = CheckMarkupText(body);
  writeFile(kCheckLogFile, result.log);
  if (!result.passed) writeFile(kCheckSourceFile, body);
  return result.passed;
}

}  // namespace quillo
