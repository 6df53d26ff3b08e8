// Printing a PDF document on a print destination as one job.
#pragma once

#include <string>
#include <string_view>

namespace quillo::platform {

// What became of a print: printed once the print service has taken the job.
struct PrintOutcome {
  bool printed = false;
  std::string whyNot;  // the print service's own reason, or that it could not be reached or did not answer
};

// Sends the PDF to the destination as one job of type application/pdf, with no title of
// ours and the destination's own options (the user's lpoptions among them) except any
// that would turn the pages (each page carries its own size and orientation) and a grey
// default of a queue that names no colour. The job and
// its document travel in one request, so a job that fails on the way is never created
// and nothing half-sent stays queued. Every wait is bounded.
PrintOutcome PrintPdf(const std::string& destination, std::string_view pdf);

}  // namespace quillo::platform
