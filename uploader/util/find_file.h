#pragma once
// Files named by the DOS and Windows side arrive in any letter case (NEVEZES.URL, n_vers.txt);
// the programs look every fixed name up without regard to it.
#include <optional>
#include <string>
#include <string_view>

namespace uploader {

// The path (directory joined with the name found) of the regular file in directory whose name
// equals fileName ignoring ASCII letter case. An exact match wins, otherwise the first match in
// byte order, so the choice does not depend on the order the directory lists its entries.
// Nothing when there is none or the directory cannot be read.
std::optional<std::string> FindFileIgnoringCase(const std::string& directory, std::string_view fileName);

}  // namespace uploader
