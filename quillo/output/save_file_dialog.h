// The save-file dialog of the PDF export. Its settings live in one place (PdfSaveDialog-
// Settings) and are put on a QFileDialog by ApplySettings, so that they can be checked
// without showing anything. What asks the user is a setting of the program: the desktop's
// QFileDialog unless a test installs its own answers.
#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <string>

namespace quillo {

struct SaveDialogSettings {
  QString title;
  QStringList nameFilters;
  QString selectedNameFilter;
  // Added to a name typed without one.
  QString defaultSuffix;
  QString startFolder;
  QFileDialog::Options options;
};

// "Mentés PDF-ként", PDF files first then every file, suffix "pdf", starting in `folder`,
// replacing an existing file without asking.
SaveDialogSettings PdfSaveDialogSettings(const std::filesystem::path& folder);

// Makes the dialog a save dialog with these settings.
void ApplySettings(const SaveDialogSettings& settings, QFileDialog& dialog);

// Shows a dialog made by ApplySettings and waits for the user: the chosen path as the
// file system spells it, or empty when the user cancelled.
std::string RunSaveDialog(QFileDialog& dialog);

class SaveFileDialog {
 public:
  virtual ~SaveFileDialog() = default;
  // The path chosen (file system spelling), empty on cancel; raises Error when no dialog
  // can be shown.
  virtual std::string AskFileName(const SaveDialogSettings& settings) = 0;
};

// A QFileDialog in front of the active window; Error (kNoDisplayError) without a display.
class QtSaveFileDialog final : public SaveFileDialog {
 public:
  std::string AskFileName(const SaveDialogSettings& settings) override;
};

// The dialog in use.
SaveFileDialog& CurrentSaveFileDialog();

// Installs a dialog for its own lifetime and puts the previous one back afterwards.
class ScopedSaveFileDialog {
 public:
  explicit ScopedSaveFileDialog(SaveFileDialog& dialog);
  ~ScopedSaveFileDialog();
  ScopedSaveFileDialog(const ScopedSaveFileDialog&) = delete;
  ScopedSaveFileDialog& operator=(const ScopedSaveFileDialog&) = delete;

 private:
  SaveFileDialog* m_Previous;
};

}  // namespace quillo
