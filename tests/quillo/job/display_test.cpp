#include "quillo/job/display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace quillo {
namespace {

// Sets or unsets one variable for its lifetime.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : m_Name(name) {
    if (const char* old = std::getenv(name)) m_Old = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (m_Old) {
      ::setenv(m_Name, m_Old->c_str(), 1);
    } else {
      ::unsetenv(m_Name);
    }
  }

 private:
  const char* m_Name;
  std::optional<std::string> m_Old;
};

TEST(HasDisplay, FollowsTheEnvironment) {
  const struct {
    const char* platform;
    const char* display;
    const char* wayland;
    bool expected;
  } cases[] = {
      {nullptr, ":0", nullptr, true},      {nullptr, nullptr, "wayland-0", true},
      {"offscreen", ":0", nullptr, false}, {"minimal", ":0", nullptr, false},
      {nullptr, nullptr, nullptr, false},  {nullptr, "", "", false},
      {"xcb", ":1", nullptr, true},
  };
  for (const auto& c : cases) {
    ScopedVariable platform("QT_QPA_PLATFORM", c.platform);
    ScopedVariable display("DISPLAY", c.display);
    ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(HasDisplay(), c.expected) << (c.display ? c.display : "-") << (c.platform ? c.platform : "-");
  }
}

}  // namespace
}  // namespace quillo
