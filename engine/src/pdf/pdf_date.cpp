/*
 * Converts a "yyyy.mm.dd hh:mm:ss" text into a local time and formats it as a PDF date and as an
 * XMP date. pdfDateFrom parses the text, or falls back to the current local time, and records the
 * UTC offset in effect; the two string functions then print the same time with that offset in
 * their own notation.
 */
#include "pdf/pdf_date.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quillo::engine {
namespace {

// Callers have already checked the text's length, so every index read here is in range.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// "yyyy.mm.dd hh:mm:ss", nothing more or less.
bool parse(std::string_view text, std::tm& out) {
  if (text.size() != 19 || text[4] != '.' || text[7] != '.' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return false;
  int year, month, day, hour, minute, second;
  if (!digits(text, 0, 4, year) || !digits(text, 5, 2, month) || !digits(text, 8, 2, day) ||
      !digits(text, 11, 2, hour) || !digits(text, 14, 2, minute) || !digits(text, 17, 2, second))
    return false;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  // mktime fills in the offset and DST fields, and it normalises out-of-range values.
  std::tm normalised = tm;
  if (std::mktime(&normalised) == -1) return false;
  // mktime moves 2026.02.30 to March: such a text names no real time.
  if (normalised.tm_mday != day || normalised.tm_mon != month - 1 || normalised.tm_min != minute ||
      normalised.tm_sec != second)
    return false;
  // The hour is not compared, so a time that mktime shifts across a DST change is taken in its
  // shifted form.
  out = normalised;
  return true;
}

// −18000 seconds prints as "-05'00'" in PDF style and "-05:00" in XMP style; zero prints with a
// plus sign.
std::string offset(long seconds, bool pdfStyle) {
  const char sign = seconds < 0 ? '-' : '+';
  // No real offset reaches a day; the clamp keeps the text short for any input.
  const long minutes = std::min(std::labs(seconds) / 60, 24L * 60 - 1);
  char text[40];
  if (pdfStyle)
    std::snprintf(text, sizeof text, "%c%02ld'%02ld'", sign, minutes / 60, minutes % 60);
  else
    std::snprintf(text, sizeof text, "%c%02ld:%02ld", sign, minutes / 60, minutes % 60);
  return text;
}

}  // namespace

PdfDate pdfDateFrom(std::string_view text) {
  PdfDate date;
  if (!parse(text, date.local)) {
    // Text that does not parse yields the current local time.
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &date.local);
  }
  // tm_gmtoff, a POSIX extension, is set both by mktime in parse and by localtime_r.
  date.utcOffsetSeconds = date.local.tm_gmtoff;
  return date;
}

std::string pdfDateString(const PdfDate& date) {
  char text[32];
  std::strftime(text, sizeof text, "D:%Y%m%d%H%M%S", &date.local);
  return text + offset(date.utcOffsetSeconds, true);
}

std::string xmpDateString(const PdfDate& date) {
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &date.local);
  return text + offset(date.utcOffsetSeconds, false);
}

}  // namespace quillo::engine
