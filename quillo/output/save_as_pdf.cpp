// Saving the preview's document as a PDF file.
#include <QFile>
#include <ctime>
#include <exception>
#include <filesystem>

#include "quillo/job/error.h"
#include "quillo/output/pdf_document_info.h"
#include "quillo/output/qstring_to_windows1250.h"
#include "quillo/output/save_file_dialog.h"
#include "quillo/output/ter_engine.h"
#include "quillo/output/ter_functions.h"

namespace quillo {

namespace {

constexpr int32_t kAllPages = -1;

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// The dialog's answer, with the current directory as it was before the dialog (a dialog
// may move it). Empty when the user cancelled.
std::string AskPdfFileName() {
  const std::filesystem::path folder = std::filesystem::current_path();
  std::string answer = CurrentSaveFileDialog().AskFileName(PdfSaveDialogSettings(folder));
  std::filesystem::current_path(folder);
  return answer;
}

// The file name as the program's messages spell it.
std::string FileNameText(const std::string& fileName) {
  return QStringToWindows1250(QFile::decodeName(QByteArray::fromStdString(fileName)));
}

// Why the engine could not write the file, as the system says it; empty when the engine
// cannot tell (an engine without the function is still one that writes PDF).
std::string PdfFailureReason() {
  try {
    return QStringToWindows1250(QString::fromStdString(ter::TerPdfError()));
  } catch (const Error&) {
    return {};
  }
}

// Every page of the preview's engine window into the file.
void ExportPdf(const std::string& fileName) {
  const std::array<std::string, 7> information = PdfDocumentInformation(LocalTimeNow());
  int32_t job = 0;
  const int32_t started = ter::TerPdfStart(fileName, job, information);
  ter::TerPdfPrintPage(PreviewTerArgs().Window, job, kAllPages);
  // The engine reports a file it could not write; saying nothing then would leave the
  // user believing in a PDF that is not there.
  if (ter::TerPdfEnd(started, job) == 0) {
    std::string description = "The PDF file could not be written: " + FileNameText(fileName);
    if (const std::string reason = PdfFailureReason(); !reason.empty()) description += "\r\n" + reason;
    throw Error(kPdfNotWrittenError, description);
  }
}

}  // namespace

void SaveAsPdf() {
  std::string fileName = kDefaultPdfFileName;
  try {
    fileName = AskPdfFileName();
    if (fileName.empty()) return;
  } catch (const std::exception&) {
    // No dialog could be asked: the name in effect is written without asking, and what
    // fails now is the caller's.
    ExportPdf(fileName);
    return;
  }
  try {
    ExportPdf(fileName);
  } catch (const std::exception&) {
    ExportPdf(fileName);
  }
}

}  // namespace quillo
