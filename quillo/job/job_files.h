// The names of a print job's files and how they are found in the job folder.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillo {

struct JobFileNames {
  std::string_view page;
  std::string_view header;
  std::string_view footer;
};

// A normal job has header and footer in markup (code page 852); an international one
// has them as finished RTF.
inline constexpr JobFileNames kNormalJobFiles{"page.txt", "header.txt", "footer.txt"};
inline constexpr JobFileNames kInternationalJobFiles{"page.tmp", "header.tmp", "footer.tmp"};
inline constexpr std::string_view kBodyFile = "print.txt";
inline constexpr std::string_view kResultFile = "print.rtf";

// The file of the folder with that name regardless of letter case (files arrive from
// DOS as PRINT.TXT or Print.txt), as platform::FindFileIgnoringCase finds it. Without any
// match, folder / name, which then fails to open with the system's description.
std::filesystem::path FindJobFile(const std::filesystem::path& folder, std::string_view name);

}  // namespace quillo
