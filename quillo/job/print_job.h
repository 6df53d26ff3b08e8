// One print job from the files of a folder to print.rtf.
#pragma once

#include <filesystem>
#include <string>

#include "quillo/job/convert_job.h"
#include "quillo/job/switches.h"

namespace quillo {

// Reads the job's files from the folder (page set-up, header, footer, then the body;
// header, footer and body of a normal job and the body of an international one are
// converted from code page 852), found regardless of letter case. A file that cannot be
// read has been reported and counts as empty.
JobTexts ReadJobTexts(const std::filesystem::path& folder, bool international);

// Reads, converts and writes print.rtf, druck.log and (on findings) druck.src into the
// folder ("" is the working directory); returns the RTF text, also when it could not be
// written. Output files always get their lower-case names.
std::string RunPrintJob(const JobSwitches& switches, const std::filesystem::path& folder);

}  // namespace quillo
