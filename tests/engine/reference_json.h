// Reads the reference layout: {"document": {"pages": N, "words": [[word, ...], ...]}, ...}.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace quillo::engine::test {

// Words of every page of every document, by document name. Throws std::runtime_error
// on text that is not of that shape.
std::map<std::string, std::vector<std::vector<std::string>>> readReference(const std::string& path);

}  // namespace quillo::engine::test
