#include "quillo/job/print_job.h"

#include "quillo/job/job_files.h"
#include "quillo/job/text_file.h"

namespace quillo {

JobTexts ReadJobTexts(const std::filesystem::path& folder, bool international) {
  const JobFileNames& names = international ? kInternationalJobFiles : kNormalJobFiles;
  const bool convertMarkup = !international;
  JobTexts texts;
  texts.page = ReadTextFile(FindJobFile(folder, names.page), false);
  texts.header = ReadTextFile(FindJobFile(folder, names.header), convertMarkup);
  texts.footer = ReadTextFile(FindJobFile(folder, names.footer), convertMarkup);
  texts.body = ReadTextFile(FindJobFile(folder, kBodyFile), true);
  return texts;
}

std::string RunPrintJob(const JobSwitches& switches, const std::filesystem::path& folder) {
  const JobTexts texts = ReadJobTexts(folder, switches.international);
  const auto writeCheckFile = [&folder](std::string_view name, std::string_view text) {
    WriteTextFile(folder / name, text);
  };
  std::string rtf = ConvertJob(texts, switches.international, writeCheckFile);
  WriteTextFile(folder / kResultFile, rtf);
  return rtf;
}

}  // namespace quillo
