#include "quillo/job/switches.h"

#include <gtest/gtest.h>

namespace quillo {
namespace {

TEST(ParseSwitches, LooksForTheWordsAnywhereIgnoringCase) {
  const struct {
    const char* arguments;
    bool international;
    bool preview;
  } cases[] = {
      {"", false, false},
      {"/INTERNATIONAL", true, false},
      {"xinternationalx", true, false},
      {"international preview", true, true},
      {"-Preview", false, true},
      {"inter national", false, false},
      {"print now", false, false},
  };
  for (const auto& c : cases) {
    const JobSwitches switches = ParseSwitches(c.arguments);
    EXPECT_EQ(switches.international, c.international) << c.arguments;
    EXPECT_EQ(switches.preview, c.preview) << c.arguments;
  }
}

TEST(ArgumentText, JoinsTheArgumentsAfterTheProgramName) {
  const char* argv[] = {"quillo", "/international", "preview"};
  EXPECT_EQ(ArgumentText(3, argv), "/international preview");
  EXPECT_EQ(ArgumentText(1, argv), "");
}

}  // namespace
}  // namespace quillo
