// uploader_ui_screenshots <folder>: saves download/upload x collapsed/expanded as PNG, and the
// download window busy with a transfer.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QTemporaryDir>
#include <cstdio>

#include "uploader/ui/form1.h"
#include "uploader/ui/transfer_busy_state.h"
#include "uploader/ui/transfer_progress_bar.h"

namespace {

bool Save(uploader::Form1& form, const QString& path) {
  QApplication::processEvents();
  return form.grab().save(path, "PNG");
}

template <typename Control>
Control* Find(const uploader::Form1& form, const char* name) {
  return form.findChild<Control*>(QLatin1String(name));
}

// Download mode shows the proxy user fields disabled, upload mode every field in use.
bool SaveBoth(const QString& folder, const char* mode, const std::string& commandLine, bool withProxyAuth) {
  uploader::Form1 form(commandLine);
  form.Load();
  form.show();
  Find<QLineEdit>(form, "txtUsername")->setText(QStringLiteral("versenyiroda"));
  Find<QLineEdit>(form, "txtPW")->setText(QStringLiteral("titok"));
  bool saved = Save(form, folder + "/" + mode + "-collapsed.png");
  Find<QCheckBox>(form, "chkShowProxy")->click();
  Find<QCheckBox>(form, "chkUseProxy")->click();
  Find<QLineEdit>(form, "txtProxy")->setText(QStringLiteral("proxy.example.hu"));
  Find<QLineEdit>(form, "txtPort")->setText(QStringLiteral("3128"));
  if (withProxyAuth) {
    Find<QCheckBox>(form, "chkProxyAuth")->click();
    Find<QLineEdit>(form, "txtProxyUsername")->setText(QString::fromUtf8("kov\u00e1cs"));
    Find<QLineEdit>(form, "txtProxyPW")->setText(QStringLiteral("jelszo"));
    Find<QCheckBox>(form, "chkRememberProxyPW")->click();
  }
  return Save(form, folder + "/" + mode + "-expanded.png") && saved;
}

// As the window looks 40 % into a download.
bool SaveBusy(const QString& folder) {
  uploader::Form1 form("");
  form.Load();
  form.show();
  Find<QLineEdit>(form, "txtUsername")->setText(QStringLiteral("versenyiroda"));
  Find<QLineEdit>(form, "txtPW")->setText(QStringLiteral("titok"));
  auto* bar = Find<QProgressBar>(form, "prgTransfer");
  const uploader::TransferBusyState busy(form, *bar);
  uploader::ShowTransferProgress(*bar, 40, 100);
  return Save(form, folder + "/download-busy.png");
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: uploader_ui_screenshots <folder>\n");
    return 2;
  }
  // Empty settings, whatever the user running this has stored.
  QTemporaryDir config;
  qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const bool saved = SaveBoth(folder, "download", "", false) &&
                     SaveBoth(folder, "upload", "mode:upload", true) && SaveBusy(folder);
  return saved ? 0 : 1;
}
