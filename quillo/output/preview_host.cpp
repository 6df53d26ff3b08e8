#include "quillo/output/preview_host.h"

#include "quillo/output/frm_preview.h"
#include "quillo/output/window_display.h"

namespace quillo {

namespace {

PreviewHost*& InstalledHost() {
  static PreviewHost* host = nullptr;
  return host;
}

}  // namespace

bool DesktopPreviewHost::CanShow() const { return CanShowWindows(); }

void DesktopPreviewHost::ShowModal(frmPreview& window) { window.ShowModal(); }

PreviewHost& CurrentPreviewHost() {
  static DesktopPreviewHost desktop;
  PreviewHost* host = InstalledHost();
  return host != nullptr ? *host : desktop;
}

ScopedPreviewHost::ScopedPreviewHost(PreviewHost& host) : m_Previous(InstalledHost()) {
  InstalledHost() = &host;
}

ScopedPreviewHost::~ScopedPreviewHost() { InstalledHost() = m_Previous; }

}  // namespace quillo
