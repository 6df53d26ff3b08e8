#pragma once
// An error that the routine raising it leaves to its caller. Whatever no caller handles
// reaches main, which shows number and description and exits non-zero.
#include <stdexcept>
#include <string>
#include <utility>

namespace uploader {

class Error : public std::runtime_error {
 public:
  // number: errno for file errors, the libcurl code for transport errors.
  // description: Windows-1250 text, as every text inside the program.
  // file: the file a file error concerns, as the program named it; empty for other errors.
  Error(int number, const std::string& description, std::string file = {})
      : std::runtime_error(description), number_(number), file_(std::move(file)) {}
  int Number() const { return number_; }
  std::string Description() const { return what(); }
  const std::string& File() const { return file_; }

 private:
  int number_;
  std::string file_;
};

}  // namespace uploader
