// The bracket markup as a job uses it: what a body's commands give in print.rtf.
#include <gtest/gtest.h>

#include "quillo/job/convert_job.h"

namespace quillo {
namespace {

// The empty footer's group ends just before the body; " }" closes the document.
const std::string kEmptyFooterGroup = "}{\\footer\\plain\\f0\\fs18}";

std::string BodyRtf(const std::string& header, const std::string& body) {
  const std::string rtf =
      ConvertJob(JobTexts{"", header, "", body}, false, [](std::string_view, std::string_view) {});
  const size_t start = rtf.find(kEmptyFooterGroup) + kEmptyFooterGroup.size();
  return rtf.substr(start, rtf.size() - start - 2);
}

TEST(MarkupLanguage, BodyCommandsGiveTheirRtf) {
  const struct {
    const char* body;
    const char* rtf;
  } cases[] = {
      {"[LI10]A\r\nB", "\\plain\\f0\\fs18\\pard\\li567 A\\par\r\nB\\par\r\n"},
      {"x[b][Bold][ AC][]y", "\\plain\\f0\\fs18\\pard xy\\par\r\n"},
      {"[TAB.120]a", "\\plain\\f0\\fs18\\pard\\tx6803 \\tab a\\par\r\n"},
      {"[TABL.120]a", "\\plain\\f0\\fs18\\pard\\tldot\\tx6803 \\tab a\\par\r\n"},
      {"[LCl]a",
       "\\plain\\f0\\fs18\\pard\\fi-283\\li283\\tx283 \\plain\\f1\\fs18 l\\plain\\f0\\fs18\\tab a\\par\r\n"},
      {"[-]a", "\\plain\\f0\\fs18\\pard\\fi-170\\li170\\tx170 -\\tab a\\par\r\n"},
      {"[LI20][LCl]a",
       "\\plain\\f0\\fs18\\pard\\fi-283\\li1134\\tx1134 \\plain\\f1\\fs18 l\\plain\\f0\\fs18\\tab "
       "a\\par\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(BodyRtf("", c.body), c.rtf) << c.body;
}

TEST(MarkupLanguage, IndentOfTheHeaderDoesNotReachTheBody) {
  EXPECT_EQ(BodyRtf("[LI10]A\r\nB", "C"), "\\plain\\f0\\fs18\\pard C\\par\r\n");
}

}  // namespace
}  // namespace quillo
