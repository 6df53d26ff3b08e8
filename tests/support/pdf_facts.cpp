#include "pdf_facts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <sstream>

namespace quillo::test {

std::string CommandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) out.append(buffer, n);
  return out;
}

PdfInfo ReadPdfInfo(const std::filesystem::path& pdf) {
  PdfInfo info;
  std::istringstream lines(CommandOutput("pdfinfo -f 1 -l 100000 '" + pdf.string() + "' 2>/dev/null"));
  // "Page    2 size:  841.89 x 595.28 pts (A4)", "Page    2 rot:   0", then "Name:   value".
  static const std::regex page(R"(Page +\d+ +(\w+): +(\S+ x \S+)?.*)");
  static const std::regex field(R"(([^:]+): *(.*))");
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, page)) {
      if (match[1] == "size") info.pageSizes.push_back(match[2]);
    } else if (std::regex_match(line, match, field)) {
      info.fields[match[1]] = match[2];
    }
  }
  return info;
}

PdfFacts ReadPdfFacts(const std::filesystem::path& pdf) {
  PdfFacts facts;
  const std::string file = "'" + pdf.string() + "'";
  for (const std::string& size : ReadPdfInfo(pdf).pageSizes) {
    const std::size_t by = size.find(" x ");
    const auto points = [](const std::string& text) { return std::to_string(std::lround(std::stod(text))); };
    facts.pageSizes.push_back(points(size.substr(0, by)) + " x " + points(size.substr(by + 3)));
  }
  for (std::size_t page = 1; page <= facts.pageSizes.size(); ++page) {
    const std::string n = std::to_string(page);
    std::istringstream text(CommandOutput("pdftotext -f " + n + " -l " + n + " " + file + " - 2>/dev/null"));
    std::vector<std::string> words;
    for (std::string word; text >> word;) words.push_back(word);
    std::sort(words.begin(), words.end());
    facts.pageWords.push_back(std::move(words));
  }
  // Two heading lines, then: page num type width height color comp bpc enc interp object ...
  std::istringstream list(CommandOutput("pdfimages -list " + file + " 2>/dev/null"));
  std::string line;
  for (int heading = 0; heading < 2 && std::getline(list, line); ++heading) {
  }
  while (std::getline(list, line)) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string field; f.size() < 9 && fields >> field;) f.push_back(field);
    if (f.size() < 9) continue;
    facts.images.push_back(f[0] + " " + f[2] + " " + f[3] + "x" + f[4] + " " + f[5] + " " + f[6] + " " +
                           f[7] + " " + f[8]);
  }
  return facts;
}

}  // namespace quillo::test
