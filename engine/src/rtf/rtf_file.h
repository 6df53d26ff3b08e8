// Reading an RTF file whole, refusing what is no document before it can block or fill
// the memory.
#pragma once

#include <cstddef>
#include <string>

namespace quillo::engine {

struct FileText {
  std::string text;
  std::string error;  // why nothing was read (one line); empty when the text is there
};

// The bytes of a regular, non-empty file of at most `limit` bytes. A directory, FIFO,
// socket or device is refused without reading from it (a FIFO without a writer does
// not block); a file larger than `limit` is refused by its size, or when it has grown
// past `limit` while being read.
FileText readFileText(const std::string& path, std::size_t limit);

// The reason given for a text over the limit: "larger than 256 MiB".
std::string sizeLimitReason(std::size_t limit);

}  // namespace quillo::engine
