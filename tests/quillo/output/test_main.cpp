// One QApplication for every test, always on Qt's offscreen platform with a screen large
// enough for the window sizes the tests use: there the preview and the save dialog must
// refuse to wait for a user, and nothing a test triggers may reach a real printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" OFFSCREEN_SCREEN);
  ::setenv("PRINTER", "nonexistent-queue", 1);
  ::setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
