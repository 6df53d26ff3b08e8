// The uploader program itself, started as a user would.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "uploader/ui/unhandled_error.h"

namespace uploader {
namespace {

// A child that hangs fails its test instead of holding up the whole run.
constexpr int kChildLimitMs = 30000;

TEST(UploaderProgram, WithoutADisplaySaysSoAndFails) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(UPLOADER_PROGRAM), {QStringLiteral("mode:upload")});
  ASSERT_TRUE(program.waitForFinished(kChildLimitMs));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_EQ(
      QString::fromUtf8(program.readAllStandardError()),
      QString::fromUtf8("uploader: nincs grafikus megjelen\u00edt\u0151 (DISPLAY vagy WAYLAND_DISPLAY), "
                        "az ablak nem nyithat\u00f3 meg.\n"));
}

TEST(UploaderProgram, AnUnreachableDisplayIsReportedLikeNoDisplay) {
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("QT_QPA_PLATFORM");
  environment.insert("DISPLAY", ":97");
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(UPLOADER_PROGRAM), {});
  ASSERT_TRUE(program.waitForFinished(kChildLimitMs));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 2);
  EXPECT_TRUE(program.readAllStandardError().endsWith("az ablak nem nyithat\xC3\xB3 meg.\n"));
}

TEST(UnhandledErrorText, ShowsNumberAndDescription) {
  EXPECT_EQ(UnhandledErrorText(Error(2, "No such file or directory")),
            "V\xE1ratlan hiba, a program le\xE1ll.\r\nHibasz\xE1m: 2\r\nNo such file or directory");
}

TEST(UnhandledErrorText, NamesTheFileOfAFileError) {
  EXPECT_EQ(
      UnhandledErrorText(Error(28, "No space left on device", "n_torzs.txt")),
      "V\xE1ratlan hiba, a program le\xE1ll.\r\nHibasz\xE1m: 28\r\nn_torzs.txt\r\nNo space left on device");
}

}  // namespace
}  // namespace uploader
