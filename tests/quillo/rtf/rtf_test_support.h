// Shared by the document model tests: a clean running state per test and CR LF lines.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "quillo/rtf/formatting_state.h"

namespace quillo::test {

// Every test starts from the state the driver establishes before each text.
class RunningStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetFormatting(); }
  void TearDown() override { ResetFormatting(); }
};

// Each piece followed by CR LF.
inline std::string Lines(std::initializer_list<std::string_view> lines) {
  std::string out;
  for (std::string_view line : lines) {
    out += line;
    out += "\r\n";
  }
  return out;
}

}  // namespace quillo::test
