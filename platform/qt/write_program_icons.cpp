// Build tool: writes the programs' icons as PNG files into an icon theme tree,
//   DIR/hicolor/SIZExSIZE/apps/{quillo,uploader}.png
#include <QDir>
#include <QGuiApplication>
#include <QString>
#include <cstdio>

#include "platform/qt/program_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write-program-icons DIR\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QGuiApplication app(argc, argv);
  using quillo::platform::Program;
  const QString root = QString::fromLocal8Bit(argv[1]);
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(root).arg(size);
    if (!QDir().mkpath(folder)) return 1;
    for (const auto& [program, name] :
         {std::pair{Program::Quillo, "quillo"}, std::pair{Program::Uploader, "uploader"}}) {
      if (!quillo::platform::DrawProgramIcon(program, size).save(folder + '/' + name + ".png")) {
        std::fprintf(stderr, "write-program-icons: cannot write %s\n", qPrintable(folder));
        return 1;
      }
    }
  }
  return 0;
}
