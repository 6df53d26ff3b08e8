// Where Preview shows its window: on the user's desktop, or, in a test, on Qt's offscreen
// platform with the test working the window. The desktop host is in use unless another
// one is installed.
#pragma once

namespace quillo {

class frmPreview;

class PreviewHost {
 public:
  virtual ~PreviewHost() = default;
  // Whether the window can be shown; Preview fails with its message where it cannot.
  virtual bool CanShow() const = 0;
  // Shows the loaded window modally and returns when it has been closed.
  virtual void ShowModal(frmPreview& window) = 0;
};

// The user's desktop: needs a display (CanShowWindows).
class DesktopPreviewHost final : public PreviewHost {
 public:
  bool CanShow() const override;
  void ShowModal(frmPreview& window) override;
};

// The host in use.
PreviewHost& CurrentPreviewHost();

// Installs a host for its own lifetime and puts the previous one back afterwards.
class ScopedPreviewHost {
 public:
  explicit ScopedPreviewHost(PreviewHost& host);
  ~ScopedPreviewHost();
  ScopedPreviewHost(const ScopedPreviewHost&) = delete;
  ScopedPreviewHost& operator=(const ScopedPreviewHost&) = delete;

 private:
  PreviewHost* m_Previous;
};

}  // namespace quillo
