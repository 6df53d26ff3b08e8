#include "output_test_support.h"

#include <QApplication>

#include "quillo/output/frm_preview.h"
#include "quillo/output/ter_engine.h"
#include "quillo/output/ter_functions.h"

namespace quillo::test {

PreviewDocument::PreviewDocument(const std::string& rtf) : m_Window(LoadPreviewDocument(rtf)) {}

PreviewDocument::~PreviewDocument() {
  ter::CloseTer(m_Window, -1);
  PreviewTerArgs().Window = 0;
}

void ShowAtInnerSize(frmPreview& window, QSize inner) {
  window.setWindowState(Qt::WindowNoState);
  window.resize(inner);
  window.show();
  SettleEvents();
}

void SettleEvents() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

ScopedCurrentDirectory::ScopedCurrentDirectory(const std::filesystem::path& folder)
    : m_Previous(std::filesystem::current_path()) {
  std::filesystem::current_path(folder);
}

ScopedCurrentDirectory::~ScopedCurrentDirectory() { std::filesystem::current_path(m_Previous); }

}  // namespace quillo::test
