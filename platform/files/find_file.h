// Files from the DOS and Windows side arrive with names in any letter case (PRINT.TXT,
// Nevezes.url); both programs look every fixed name up without regard to it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quillo::platform {

// folder / the entry of folder whose name equals name ignoring ASCII letter case. An exact
// match wins; among other matches the smallest name in byte order, so the choice does not
// depend on the order the folder lists its entries. Folders do not count (a folder is never
// a file the programs read or replace); any other kind of entry does, so that reading or
// replacing it reports what it is. An empty folder means the working directory and gives a
// bare name. Nothing when no entry matches or the folder cannot be read.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& folder,
                                                          std::string_view name);

}  // namespace quillo::platform
