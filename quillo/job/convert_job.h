// Turns the four texts of a print job into one RTF document.
#pragma once

#include <string>

#include "quillo/markup/check_markup.h"

namespace quillo {

// The texts of a job as read (code page conversion already done), Windows-1250.
struct JobTexts {
  std::string page;    // opening of the RTF document: "{\rtf1", font table, page settings
  std::string header;  // markup, or finished RTF in an international job
  std::string footer;
  std::string body;  // markup
};

// Builds the font table from the page set-up, converts footer and header (unless
// international), rewrites "trgaph60" to "trgaph0" in both, checks the body's markup
// (its files go to writeCheckFile; findings never stop the job), converts the body and
// returns page + "{\header" + header + "}{\footer" + footer + "}" + body + " }".
// Uses and resets the process-wide formatting state, so one job at a time.
std::string ConvertJob(const JobTexts& texts, bool international, const CheckFileWriter& writeCheckFile);

// Every occurrence of what, left to right and not overlapping, replaced by with.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with);

}  // namespace quillo
