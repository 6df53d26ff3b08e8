#pragma once
// Files named by the Windows side arrive in any letter case (NEVEZES.URL, Nevezes.url).
#include <optional>
#include <string>

namespace uploader {

// The path of the regular file in directory whose name equals fileName, ignoring ASCII
// letter case; an exact match wins, otherwise the first match in byte order. Nothing when
// there is none or the directory cannot be read.
std::optional<std::string> FindFileIgnoringCase(const std::string& directory, const std::string& fileName);

}  // namespace uploader
