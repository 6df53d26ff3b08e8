// The document information texts of an exported PDF, in the order the engine takes them:
// Author, Title, Subject, Keywords, Creator, creation time, Producer.
#pragma once

#include <array>
#include <ctime>
#include <string>

namespace quillo {

// "yyyy.mm.dd hh:mm:ss" of a local time, the hour on the 24-hour clock.
std::string PdfCreationTime(const std::tm& localTime);

// "Velmark", "MERIN", "MERIN", "", "", the creation time, "".
std::array<std::string, 7> PdfDocumentInformation(const std::tm& localTime);

}  // namespace quillo
