// quillo_preview_screenshots <folder>: saves the print preview of the example report as PNG,
// page 1 whole (preview-whole-page.png) and page 2 zoomed in two steps from there
// (preview-zoomed-in.png). Runs on the offscreen platform unless told otherwise (xvfb-run
// with QT_QPA_PLATFORM=xcb to see it as X draws it).
#include <QAction>
#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "quillo/output/frm_preview.h"
#include "quillo/output/ter_engine.h"
#include "quillo/output/ter_functions.h"

namespace {

std::string ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Save(quillo::frmPreview& window, const QString& path) {
  QApplication::processEvents();
  return window.grab().save(path, "PNG");
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillo_preview_screenshots <folder>\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::string rtf = ReadFile(EXAMPLE_REPORT);
  const int32_t engineWindow = quillo::LoadPreviewDocument(rtf);
  bool saved = false;
  {
    quillo::frmPreview window(engineWindow);
    window.buffer = rtf;
    window.setWindowState(Qt::WindowNoState);
    window.resize(1024, 720);
    window.show();
    QApplication::processEvents();
    // The first layout leaves the zoom buttons as they were at load; a page click updates them.
    window.Button("NextPage")->trigger();
    window.Button("FirstPage")->trigger();
    window.Button("Zoom100")->trigger();
    saved = Save(window, folder + "/preview-whole-page.png");
    window.Button("NextPage")->trigger();
    window.Button("ZoomIn")->trigger();
    window.Button("ZoomIn")->trigger();
    saved = Save(window, folder + "/preview-zoomed-in.png") && saved;
  }
  quillo::ter::CloseTer(engineWindow, -1);
  return saved ? 0 : 1;
}
