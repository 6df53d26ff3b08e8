// What every engine fuzz target needs once per process: a Qt application on the offscreen
// platform and a font book whose faces stay loaded between inputs.
#pragma once

#include <QGuiApplication>
#include <memory>

#include "fonts/font_book.h"

// Made on the first input and destroyed at exit: the font book first, then the
// application. Qt makes some statics only when the first face is loaded (FreeType's
// per-thread data, which releasing a face needs) and destroys them at exit in the reverse
// order of their making. Made after the environment, they would be gone before it, and a
// face loaded from its file, which only the font book holds, would be released into freed
// FreeType data, crashing the process on its way out before the fuzzer saved its inputs.
// So the constructor loads a face itself: whatever Qt makes for faces is then made before
// the environment is complete and destroyed after it.
struct FuzzEnvironment {
  FuzzEnvironment() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QGuiApplication>(argc, argv);
    fonts = std::make_unique<quillo::engine::FontBook>();
    fonts->glyph(fonts->fallback(false, false), U'x');
  }
  int argc = 1;
  char name[8] = "fuzzer";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QGuiApplication> app;
  std::unique_ptr<quillo::engine::FontBook> fonts;
};

inline FuzzEnvironment& fuzzEnvironment() {
  static FuzzEnvironment environment;
  return environment;
}
