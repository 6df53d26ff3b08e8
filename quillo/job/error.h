// Errors that no procedure of the job handles: they travel up to main, which shows
// their number and description and ends the program with a non-zero status.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quillo {

// An unhandled error: a number and a description (Windows-1250 text).
class Error : public std::runtime_error {
 public:
  Error(int number, const std::string& description);
  int Number() const { return m_Number; }
  std::string Description() const { return what(); }

 private:
  int m_Number;
};

// Numbers given to failures that do not arrive as quillo::Error.
inline constexpr int kOutOfMemoryError = 7;
inline constexpr int kInternalError = 51;

// The text shown for an unhandled error: "Error <number>: <description>".
std::string UnhandledErrorText(int number, std::string_view description);

// Runs the job; an error escaping it is shown on the message interface and gives exit
// status 1, a normal end gives 0.
int RunGuarded(const std::function<void()>& job);

}  // namespace quillo
