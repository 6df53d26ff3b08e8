#pragma once
// The uploader's only window.
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "uploader/ui/command_line.h"
#include "uploader/ui/settings_store.h"
#include "uploader/util/error.h"

class QCheckBox;
class QLabel;
class QCloseEvent;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStyle;

namespace uploader {

// Form1 owns its controls (named as designed: txtUsername, chkUseProxy, ...) and the
// settings store, and keeps the command line it was started with.
// Order of calls: construct, Load() (the start-up sequence; throws Error when "ENTW" cannot
// change to the development directory), show(). A click on cmdUpload then runs
// SaveSettings() and RunTransfer(); a transfer attempt that passes the input checks runs the
// download or the upload synchronously, the window busy but painted meanwhile, and then closes
// the window. An error raised by that click is kept in UnhandledError() and closes the window
// too, so that main can report it. There is one attempt: once it has begun, clicks (held back
// while it ran) start nothing, and the window cannot be closed until it ends.
class Form1 : public QWidget {
  Q_OBJECT

 public:
  // commandLine: the arguments joined by blanks, Windows-1250.
  explicit Form1(std::string commandLine, QWidget* parent = nullptr);
  ~Form1() override;

  void Load();
  TransferMode GetTransferMode() const;
  // No trailing "/"; throws Error when "nevezes.url" exists but cannot be read.
  std::string GetServerBaseUrl() const;
  void UpdateProxyControls();
  // Throws Error when the settings file cannot be written.
  void SaveSettings();
  // The input checks, then the transfer and closing the window, whatever the transfer's
  // outcome; its errors (transport, files) pass on to the caller once the window is closed.
  void RunTransfer();
  // Outer height: the top of chkRememberProxyPW (expanded) or of chkShowProxy (collapsed)
  // plus 1000 twips, of which the designed title bar and borders take 30 pixels.
  void ApplyHeightRule();
  int OuterHeightTwips() const;

  const std::optional<Error>& UnhandledError() const { return unhandledError_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class TransferState { NotStarted, Running, Ended };

  void CreateControls();
  void SetTabOrder();
  void ConnectEvents();
  void OnUploadClicked();
  void ChangeToDevelopmentDirectory();
  void ApplyModeCaptions();
  void LoadSettings();
  std::string ScrambleKey() const;
  // The download or the upload, once RunTransfer has both texts; the progress bar is busy meanwhile.
  void StartTransfer(const std::string& userName, const std::string& password);
  void EndTransfer();

  std::string commandLine_;
  SettingsStore settings_;
  std::optional<Error> unhandledError_;
  TransferState transferState_ = TransferState::NotStarted;
  std::unique_ptr<QStyle> passwordStyle_;

  QLabel* lblUsername = nullptr;
  QLineEdit* txtUsername = nullptr;
  QLabel* lblPW = nullptr;
  QLineEdit* txtPW = nullptr;
  QPushButton* cmdUpload = nullptr;
  QCheckBox* chkShowProxy = nullptr;
  QCheckBox* chkUseProxy = nullptr;
  QLabel* lblProxy = nullptr;
  QLineEdit* txtProxy = nullptr;
  QLabel* lblPort = nullptr;
  QLineEdit* txtPort = nullptr;
  QCheckBox* chkProxyAuth = nullptr;
  QLabel* lblProxyUsername = nullptr;
  QLineEdit* txtProxyUsername = nullptr;
  QLabel* lblProxyPW = nullptr;
  QLineEdit* txtProxyPW = nullptr;
  QCheckBox* chkRememberProxyPW = nullptr;
  // Shows that a transfer is running (the window cannot answer meanwhile); it sits in free
  // space beside the button and is hidden otherwise.
  QProgressBar* prgTransfer = nullptr;
};

}  // namespace uploader
