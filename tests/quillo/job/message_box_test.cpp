// The Qt message box on the offscreen platform: caption, text and OK button.
#include "quillo/output/message_box.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTimer>

namespace quillo {
namespace {

TEST(Windows1250ToQString, UsesOurTable) {
  EXPECT_EQ(Windows1250ToQString("Hiba f\xE1jl \xF5\xDB\x81"), QString::fromUtf8("Hiba fájl őŰ\xC2\x81"));
}

TEST(QtMessageBox, ShowsTheTextUnderTheProgramTitleWithAnOkButton) {
  // The box must not wait for a person, also when the test runs outside ctest.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "quillo";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  QString caption;
  QString text;
  bool onlyOk = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    caption = box->windowTitle();
    text = box->text();
    onlyOk = box->standardButtons() == QMessageBox::Ok;
    box->accept();
  });
  QtMessageBox().Show("Hiba f\xE1jl \xEDr\xE1sakor: print.rtf\r\nPermission denied");
  EXPECT_EQ(caption, QString("quillo"));
  EXPECT_EQ(text, QString::fromUtf8("Hiba fájl írásakor: print.rtf\r\nPermission denied"));
  EXPECT_TRUE(onlyOk);
}

}  // namespace
}  // namespace quillo
