// One QApplication for every test; the window tests run on Qt's offscreen platform unless
// the environment picks another one (xvfb-run with QT_QPA_PLATFORM=xcb, say).
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/qt/hungarian_texts.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  quillo::platform::InstallHungarianQtTexts(application);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
