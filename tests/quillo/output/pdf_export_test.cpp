// SaveAsPdf against the real engine, with the save dialog's answers given by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "output_test_support.h"
#include "pdf_facts.h"
#include "quillo/job/error.h"
#include "quillo/output/pdf_document_info.h"
#include "quillo/output/save_file_dialog.h"
#include "quillo/output/ter_engine.h"
#include "quillo/output/window_display.h"
#include "test_support.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// Answers as a user would, or fails like a dialog that cannot be shown; remembers what it
// was asked with and where the process stood.
class ScriptedDialog final : public SaveFileDialog {
 public:
  struct Answer {
    std::string fileName;
    fs::path wanderTo;  // where "the user navigates", the dialog moving the current directory
    bool fails;
  };
  static Answer Says(std::string fileName, fs::path wanderTo = {}) {
    return {std::move(fileName), std::move(wanderTo), false};
  }
  static Answer CannotBeShown() { return {"", {}, true}; }
  explicit ScriptedDialog(Answer answer) : m_Answer(std::move(answer)), m_Installed(*this) {}
  std::string AskFileName(const SaveDialogSettings& settings) override {
    asked = settings;
    if (m_Answer.fails) throw Error(kNoDisplayError, "no dialog here");
    if (!m_Answer.wanderTo.empty()) fs::current_path(m_Answer.wanderTo);
    return m_Answer.fileName;
  }
  std::optional<SaveDialogSettings> asked;

 private:
  Answer m_Answer;
  ScopedSaveFileDialog m_Installed;
};

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

class PdfExport : public ::testing::Test {
 protected:
  test::TempDir dir_;
  test::ScopedCurrentDirectory inDir_{dir_.Path()};
  test::PreviewDocument document_{test::kThreePages};
};

TEST_F(PdfExport, CancellingWritesNothing) {
  ScriptedDialog dialog(ScriptedDialog::Says(""));
  SaveAsPdf();
  EXPECT_TRUE(FilesIn(dir_.Path()).empty());
  EXPECT_EQ(fs::current_path(), dir_.Path());
}

TEST_F(PdfExport, AsksInTheCurrentDirectoryWithThePdfSettings) {
  ScriptedDialog dialog(ScriptedDialog::Says(""));
  SaveAsPdf();
  ASSERT_TRUE(dialog.asked);
  EXPECT_EQ(dialog.asked->title, QString::fromUtf8("Mentés PDF-ként"));
  EXPECT_EQ(dialog.asked->nameFilters,
            QStringList({QString::fromUtf8("PDF-Fájl (*.pdf)"), QString::fromUtf8("Minden fájl (*)")}));
  EXPECT_EQ(dialog.asked->selectedNameFilter, dialog.asked->nameFilters.front());
  EXPECT_EQ(dialog.asked->defaultSuffix, QStringLiteral("pdf"));
  EXPECT_EQ(fs::path(dialog.asked->startFolder.toStdString()), dir_.Path());
  EXPECT_TRUE(dialog.asked->options.testFlag(QFileDialog::DontConfirmOverwrite));
}

TEST_F(PdfExport, WritesEveryPageWithItsInformationWhereTheUserChoseAndComesBack) {
  fs::create_directory(dir_ / "elsewhere");
  const fs::path pdf = dir_ / "elsewhere" / "jelentés.pdf";
  ScriptedDialog dialog(ScriptedDialog::Says(pdf.string(), dir_ / "elsewhere"));
  SaveAsPdf();
  EXPECT_EQ(fs::current_path(), dir_.Path());
  EXPECT_EQ(FilesIn(dir_.Path()), std::vector<fs::path>{pdf});
  const test::PdfFacts facts = test::ReadPdfFacts(pdf);
  EXPECT_EQ(facts.pageSizes, std::vector<std::string>(3, "595 x 842"));
  EXPECT_EQ(facts.pageWords, (std::vector<std::vector<std::string>>{{"One"}, {"Two"}, {"Three"}}));
  auto information = test::ReadPdfInfo(pdf).fields;
  EXPECT_EQ(information["Author"], "Velmark");
  EXPECT_EQ(information["Title"], "MERIN");
  EXPECT_EQ(information["Subject"], "MERIN");
  EXPECT_EQ(information["Keywords"], "");
  EXPECT_EQ(information["Creator"], "");
  EXPECT_NE(information["CreationDate"], "");
}

TEST_F(PdfExport, ReplacesAnExistingFileWithoutAsking) {
  test::WriteBytes(dir_ / "old.pdf", "not a pdf");
  ScriptedDialog dialog(ScriptedDialog::Says((dir_ / "old.pdf").string()));
  SaveAsPdf();
  EXPECT_EQ(test::ReadBytes(dir_ / "old.pdf").substr(0, 5), "%PDF-");
}

TEST_F(PdfExport, WithoutADialogWritesMerinPdfHereAtOnce) {
  // The desktop dialog itself finds no display on the offscreen platform.
  ASSERT_FALSE(CanShowWindows());
  SaveAsPdf();
  EXPECT_EQ(test::ReadPdfFacts(dir_ / "merin.pdf").pageSizes.size(), 3u);
  fs::remove(dir_ / "merin.pdf");
  ScriptedDialog failing(ScriptedDialog::CannotBeShown());
  SaveAsPdf();
  EXPECT_EQ(FilesIn(dir_.Path()), std::vector<fs::path>{dir_ / "merin.pdf"});
}

TEST_F(PdfExport, AFileThatCannotBeWrittenIsAnErrorNamingItAndWhy) {
  fs::create_directory(dir_ / "merin.pdf");  // in the way of the file
  const std::string written = "The PDF file could not be written: ";
  const struct {
    ScriptedDialog::Answer answer;
    std::string description;  // Windows-1250
  } cases[] = {
      {ScriptedDialog::Says((dir_ / "hi\xC3\xA1nyz\xC3\xB3" / "jelent\xC3\xA9s.pdf").string()),
       written + dir_.Path().string() + "/hi\xE1nyz\xF3/jelent\xE9s.pdf\r\nNo such file or directory"},
      {ScriptedDialog::CannotBeShown(), written + "merin.pdf\r\nIs a directory"},
  };
  for (const auto& c : cases) {
    ScriptedDialog dialog(c.answer);
    try {
      SaveAsPdf();
      ADD_FAILURE() << "no error for " << c.description;
    } catch (const Error& error) {
      EXPECT_EQ(error.Number(), kPdfNotWrittenError);
      EXPECT_EQ(error.Description(), c.description);
    }
  }
}

std::tm LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm time{};
  time.tm_year = year - 1900;
  time.tm_mon = month - 1;
  time.tm_mday = day;
  time.tm_hour = hour;
  time.tm_min = minute;
  time.tm_sec = second;
  return time;
}

TEST(PdfDocumentInformation, SevenTextsInTheEnginesOrder) {
  const struct {
    std::tm time;
    const char* text;
  } cases[] = {
      {LocalTime(2024, 3, 5, 7, 8, 9), "2024.03.05 07:08:09"},
      {LocalTime(1999, 12, 31, 23, 59, 59), "1999.12.31 23:59:59"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PdfDocumentInformation(c.time),
              (std::array<std::string, 7>{"Velmark", "MERIN", "MERIN", "", "", c.text, ""}));
}

}  // namespace
}  // namespace quillo
