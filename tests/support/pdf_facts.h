// What a PDF holds as a reader sees it: page count, page sizes, the words of each page and its images,
// read with poppler's command-line tools.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quillo::test {

// Standard output of a shell command; empty when it fails.
std::string CommandOutput(const std::string& command);

// pdfinfo's account of a PDF.
struct PdfInfo {
  // The document's lines by name: "Title", "Author", "CreationDate", "Pages" … ("" where empty).
  std::map<std::string, std::string> fields;
  // Each page's size in points as pdfinfo writes it: "842 x 595", "841.89 x 595.28".
  std::vector<std::string> pageSizes;
};

PdfInfo ReadPdfInfo(const std::filesystem::path& pdf);

struct PdfFacts {
  std::vector<std::string> pageSizes;  // in whole points, "595 x 842", one per page
  // pdftotext's words of each page, sorted: writers order the runs of a line differently,
  // and pdftotext's reading order follows them.
  std::vector<std::vector<std::string>> pageWords;
  // pdfimages' list, one line per image: page, type, size, colour, components, bits, encoding.
  std::vector<std::string> images;
};

PdfFacts ReadPdfFacts(const std::filesystem::path& pdf);

}  // namespace quillo::test
