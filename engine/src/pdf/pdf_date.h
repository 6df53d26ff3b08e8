// The creation date of a PDF file, from the "yyyy.mm.dd hh:mm:ss" text callers pass.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace quillo::engine {

// A local time with its offset from UTC, as PDF and XMP write it.
struct PdfDate {
  std::tm local{};
  long utcOffsetSeconds = 0;
};

// The time the text names ("2026.12.13 10:00:00", local time), or the present moment
// when the text is not of that form or names no real time.
PdfDate pdfDateFrom(std::string_view text);

// "D:20261213100000+01'00'"
std::string pdfDateString(const PdfDate& date);
// "2026-12-13T10:00:00+01:00"
std::string xmpDateString(const PdfDate& date);

}  // namespace quillo::engine
