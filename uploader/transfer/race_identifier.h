#pragma once
// The race identifier of a download: from the number file "engszam.txt" when it exists, else
// from the command line.
#include <optional>
#include <string>
#include <string_view>

namespace uploader {

// The number that content begins with, as decimal text: blanks, tabs and line feeds are skipped
// wherever they stand, a sign and a decimal fraction are read, leading zeros and trailing zeros
// of the fraction vanish, and reading ends at the first other byte. No number gives "0".
std::string LeadingNumberText(std::string_view content);

// Everything after the first "download:" (case-sensitive); without it, the command line from
// its ninth character on.
std::string RaceIdFromCommandLine(std::string_view commandLine);

// numberFile: the content of "engszam.txt", or empty when the file does not exist. The result
// has its leading and trailing blanks removed.
std::string RaceIdentifier(const std::optional<std::string>& numberFile, std::string_view commandLine);

// Reads "engszam.txt" from the working directory (any letter case) and applies RaceIdentifier.
std::string RaceIdentifierFromWorkingDirectory(std::string_view commandLine);

}  // namespace uploader
