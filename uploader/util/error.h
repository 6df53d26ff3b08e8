#pragma once
// An error that the routine raising it leaves to its caller. Whatever no caller handles
// reaches main, which shows number and description and exits non-zero.
#include <stdexcept>
#include <string>

namespace uploader {

class Error : public std::runtime_error {
 public:
  // number: errno for file errors, the libcurl code for transport errors.
  // description: Windows-1250 text, as every text inside the program.
  Error(int number, const std::string& description) : std::runtime_error(description), number_(number) {}
  int Number() const { return number_; }
  std::string Description() const { return what(); }

 private:
  int number_;
};

}  // namespace uploader
