#include "quillo/output/save_file_dialog.h"

#include <QApplication>
#include <QFile>

#include "quillo/job/error.h"
#include "quillo/output/message_box.h"
#include "quillo/output/window_display.h"

namespace quillo {

namespace {

constexpr const char* kTitle = "Ment\xE9s PDF-k\xE9nt";
// "*" and not "*.*": on Linux a name need not have a dot.
constexpr const char* kPdfFilter = "PDF-F\xE1jl (*.pdf)";
constexpr const char* kAllFilter = "Minden f\xE1jl (*)";

SaveFileDialog*& InstalledDialog() {
  static SaveFileDialog* dialog = nullptr;
  return dialog;
}

}  // namespace

SaveDialogSettings PdfSaveDialogSettings(const std::filesystem::path& folder) {
  const QString pdfFilter = Windows1250ToQString(kPdfFilter);
  return {Windows1250ToQString(kTitle),
          {pdfFilter, Windows1250ToQString(kAllFilter)},
          pdfFilter,
          QStringLiteral("pdf"),
          QFile::decodeName(folder.c_str()),
          QFileDialog::DontConfirmOverwrite};
}

void ApplySettings(const SaveDialogSettings& settings, QFileDialog& dialog) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOptions(settings.options);
  dialog.setWindowTitle(settings.title);
  dialog.setNameFilters(settings.nameFilters);
  dialog.selectNameFilter(settings.selectedNameFilter);
  dialog.setDefaultSuffix(settings.defaultSuffix);
  dialog.setDirectory(settings.startFolder);
}

std::string RunSaveDialog(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : QFile::encodeName(chosen.front()).toStdString();
}

std::string QtSaveFileDialog::AskFileName(const SaveDialogSettings& settings) {
  if (!CanShowWindows()) throw Error(kNoDisplayError, "No display: the save dialog cannot be shown");
  QFileDialog dialog(QApplication::activeWindow());
  ApplySettings(settings, dialog);
  return RunSaveDialog(dialog);
}

SaveFileDialog& CurrentSaveFileDialog() {
  static QtSaveFileDialog desktop;
  SaveFileDialog* dialog = InstalledDialog();
  return dialog != nullptr ? *dialog : desktop;
}

ScopedSaveFileDialog::ScopedSaveFileDialog(SaveFileDialog& dialog) : m_Previous(InstalledDialog()) {
  InstalledDialog() = &dialog;
}

ScopedSaveFileDialog::~ScopedSaveFileDialog() { InstalledDialog() = m_Previous; }

}  // namespace quillo
