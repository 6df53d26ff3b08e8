// The real QFileDialog of the PDF export, on the offscreen platform: its settings, and what
// a user typing a name gets back.
#include "quillo/output/save_file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "quillo/job/error.h"
#include "quillo/output/window_display.h"
#include "test_support.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

TEST(PdfSaveDialog, TakesEverySetting) {
  test::TempDir dir;
  QFileDialog dialog;
  ApplySettings(PdfSaveDialogSettings(dir.Path()), dialog);
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Mentés PDF-ként"));
  EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_EQ(dialog.nameFilters(),
            QStringList({QString::fromUtf8("PDF-Fájl (*.pdf)"), QString::fromUtf8("Minden fájl (*)")}));
  EXPECT_EQ(dialog.selectedNameFilter(), QString::fromUtf8("PDF-Fájl (*.pdf)"));
  EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("pdf"));
  EXPECT_EQ(fs::path(dialog.directory().absolutePath().toStdString()), dir.Path());
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
}

// Types the name into the dialog and presses Save (or cancels when `name` is null);
// tells whether the dialog asked anything before it closed.
struct Typed {
  std::string answer;
  bool asked = false;
};

Typed TypeIntoDialog(const fs::path& folder, const char* name) {
  QFileDialog dialog;
  ApplySettings(PdfSaveDialogSettings(folder), dialog);
  Typed typed;
  QTimer::singleShot(0, &dialog, [&] {
    if (name == nullptr) return dialog.reject();
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->insert(QString::fromUtf8(name));
    // A question about replacing the file would stop accept() in a box of its own.
    QTimer::singleShot(0, &dialog, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        typed.asked = true;
        box->accept();
      }
    });
    QTest::keyClick(edit, Qt::Key_Return);
  });
  typed.answer = RunSaveDialog(dialog);
  return typed;
}

TEST(PdfSaveDialog, ANameTypedWithoutExtensionGetsPdfAndAnExistingFileIsNotQuestioned) {
  test::TempDir dir;
  test::WriteBytes(dir / "regi.pdf", "old");
  const struct {
    const char* typed;  // nullptr: cancel
    std::string answer;
  } cases[] = {
      {"jelentés", (dir / "jelentés.pdf").string()},
      {"regi", (dir / "regi.pdf").string()},
      {"lista.pdf", (dir / "lista.pdf").string()},
      {nullptr, ""},
  };
  for (const auto& c : cases) {
    const Typed typed = TypeIntoDialog(dir.Path(), c.typed);
    EXPECT_EQ(typed.answer, c.answer) << (c.typed ? c.typed : "cancel");
    EXPECT_FALSE(typed.asked) << (c.typed ? c.typed : "cancel");
  }
}

TEST(PdfSaveDialog, TheDesktopDialogNeedsADisplay) {
  ASSERT_FALSE(CanShowWindows());
  try {
    QtSaveFileDialog().AskFileName(PdfSaveDialogSettings(fs::temp_directory_path()));
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), kNoDisplayError);
  }
}

}  // namespace
}  // namespace quillo
