// What every engine fuzz target needs once per process: a Qt application on the offscreen
// platform and a font book whose faces stay loaded between inputs.
#pragma once

#include <QGuiApplication>
#include <memory>

#include "quillo_engine/font_book.h"

struct FuzzEnvironment {
  FuzzEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
    fonts = std::make_unique<quillo::engine::FontBook>();
  }
  int argc = 1;
  char name[8] = "fuzzer";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app;
  std::unique_ptr<quillo::engine::FontBook> fonts;
};
