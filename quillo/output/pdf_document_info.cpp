#include "quillo/output/pdf_document_info.h"

namespace quillo {

std::string PdfCreationTime(const std::tm& localTime) {
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%Y.%m.%d %H:%M:%S", &localTime);
  return std::string(text, length);
}

std::array<std::string, 7> PdfDocumentInformation(const std::tm& localTime) {
  return {"Velmark", "MERIN", "MERIN", "", "", PdfCreationTime(localTime), ""};
}

}  // namespace quillo
