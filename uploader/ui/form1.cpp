#include "uploader/ui/form1.h"

#include <unistd.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFont>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <cerrno>
#include <system_error>

#include "platform/files/windows1250.h"
#include "uploader/transfer/race_download.h"
#include "uploader/transfer/race_upload.h"
#include "uploader/ui/password_style.h"
#include "uploader/ui/qt_text.h"
#include "uploader/ui/server_base_url.h"
#include "uploader/ui/texts.h"
#include "uploader/ui/transfer_busy_state.h"
#include "uploader/ui/twips.h"
#include "uploader/util/message_box.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

constexpr char kUserNameKey[] = "UserName";
constexpr char kPasswordKey[] = "PW";
constexpr char kUseProxyKey[] = "UseProxy";
constexpr char kProxyKey[] = "Proxy";
constexpr char kPortKey[] = "Port";
constexpr char kProxyAuthKey[] = "ProxyAuth";
constexpr char kProxyUserKey[] = "ProxyUser";
constexpr char kRememberProxyPWKey[] = "RememberProxyPW";
constexpr char kProxyPWKey[] = "ProxyPW";
constexpr char kScrambleKeyKey[] = "ScrambleKey";
constexpr char kDevelopmentDirectoryKey[] = "DevelopmentDirectory";
constexpr char kServerBaseUrlKey[] = "ServerBaseUrl";

// Placeholder until an installation sets "ServerBaseUrl" or puts a "nevezes.url" beside its data.
constexpr std::string_view kDefaultServerBaseUrl = "https://www.merin.hu";
constexpr char kDefaultDevelopmentFolder[] = "merin-dev";  // in the home folder

constexpr int kClientWidthTwips = 8445;
constexpr int kClientHeightTwips = 4725;  // as designed; the height rule replaces it at Load
constexpr int kShowProxyTopTwips = 1380;
constexpr int kRememberProxyPWTopTwips = 4215;
constexpr int kHeightBelowTopTwips = 1000;
// Title bar and borders of the designed window. The client area keeps the height the rule
// gives that window, so exactly the same controls show whatever frame a window manager adds.
constexpr int kDesignedFramePixels = 30;

// The design's font is MS Sans Serif 8.25 pt. Where it is missing, Liberation Sans (the
// metrics of Arial) stands in, one pixel smaller: at the same size its captions are about a
// tenth wider and "Proxy-szerver:" would run into its box.
QFont DesignFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif")});
  font.setPointSizeF(8.25);
  if (QFontInfo(font).family() == QLatin1String("MS Sans Serif")) return font;
  font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  font.setPointSizeF(7.5);
  return font;
}

// The design's boxes were measured for MS Sans Serif; a wider substitute font must not cut
// a caption off, so a caption that needs more room grows to the right (and evenly up and
// down), never shrinks.
void FitCaption(QWidget* control) {
  const QSize wanted = control->sizeHint();
  QRect place = control->geometry();
  if (wanted.width() > place.width()) place.setWidth(wanted.width());
  if (wanted.height() > place.height()) {
    const int extra = wanted.height() - place.height();
    place.adjust(0, -extra / 2, 0, extra - extra / 2);
  }
  control->setGeometry(place);
}

template <typename Control>
Control* Place(Control* control, const char* name, QRect place) {
  control->setObjectName(QLatin1String(name));
  control->setGeometry(place);
  return control;
}

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view caption, QRect place) {
  auto* label = Place(new QLabel(ToQString(caption), parent), name, place);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FitCaption(label);
  return label;
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, std::string_view caption, QRect place) {
  auto* box = Place(new QCheckBox(ToQString(caption), parent), name, place);
  FitCaption(box);
  return box;
}

QLineEdit* MakeTextBox(QWidget* parent, const char* name, QRect place) {
  return Place(new QLineEdit(parent), name, place);
}

std::string TextOf(const QLineEdit* box) { return FromQString(box->text()); }

int StateOf(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

// "1" is checked; anything else, garbage included, leaves the box unchecked.
void SetState(QCheckBox* box, int state) { box->setChecked(state == 1); }

}  // namespace

Form1::Form1(std::string commandLine, QWidget* parent)
    : QWidget(parent),
      commandLine_(std::move(commandLine)),
      passwordStyle_(std::make_unique<AsteriskPasswordStyle>()) {
  setFont(DesignFont());
  setWindowTitle(ToQString(texts::kCaptionUpload));
  CreateControls();
  SetTabOrder();
  ConnectEvents();
  setFixedSize(TwipsToPixels(kClientWidthTwips), TwipsToPixels(kClientHeightTwips));
  txtUsername->setFocus();
}

Form1::~Form1() {
  // The style goes with this object, before the QWidget base deletes the boxes using it.
  txtPW->setStyle(nullptr);
  txtProxyPW->setStyle(nullptr);
}

void Form1::CreateControls() {
  lblUsername = MakeLabel(this, "lblUsername", texts::kUserName, TwipsRect(765, 480, 1155, 195));
  txtUsername = MakeTextBox(this, "txtUsername", TwipsRect(2115, 405, 1575, 285));
  lblPW = MakeLabel(this, "lblPW", texts::kPassword, TwipsRect(750, 840, 480, 195));
  txtPW = MakeTextBox(this, "txtPW", TwipsRect(2100, 765, 1575, 285));
  cmdUpload = Place(new QPushButton(ToQString(texts::kButtonUpload), this), "cmdUpload",
                    TwipsRect(735, 1260, 1440, 345));
  chkShowProxy =
      MakeCheckBox(this, "chkShowProxy", texts::kShowProxy, TwipsRect(2340, kShowProxyTopTwips, 1485, 195));
  chkUseProxy = MakeCheckBox(this, "chkUseProxy", texts::kUseProxy, TwipsRect(720, 2070, 2175, 255));
  lblProxy = MakeLabel(this, "lblProxy", texts::kProxy, TwipsRect(1080, 2430, 990, 195));
  txtProxy = MakeTextBox(this, "txtProxy", TwipsRect(2130, 2385, 5880, 300));
  lblPort = MakeLabel(this, "lblPort", texts::kPort, TwipsRect(1095, 2790, 330, 195));
  txtPort = MakeTextBox(this, "txtPort", TwipsRect(2130, 2760, 615, 300));
  chkProxyAuth = MakeCheckBox(this, "chkProxyAuth", texts::kProxyAuth, TwipsRect(1095, 3165, 2625, 255));
  lblProxyUsername = MakeLabel(this, "lblProxyUsername", texts::kUserName, TwipsRect(1365, 3570, 1155, 195));
  txtProxyUsername = MakeTextBox(this, "txtProxyUsername", TwipsRect(2730, 3495, 1575, 285));
  lblProxyPW = MakeLabel(this, "lblProxyPW", texts::kPassword, TwipsRect(1365, 3930, 480, 195));
  txtProxyPW = MakeTextBox(this, "txtProxyPW", TwipsRect(2715, 3855, 1575, 285));
  chkRememberProxyPW = MakeCheckBox(this, "chkRememberProxyPW", texts::kRememberProxyPW,
                                    TwipsRect(2730, kRememberProxyPWTopTwips, 2175, 195));
  for (QLineEdit* secret : {txtPW, txtProxyPW}) {
    secret->setEchoMode(QLineEdit::Password);
    secret->setStyle(passwordStyle_.get());
  }
  // Right of chkShowProxy, level with cmdUpload, ending where txtProxy ends: visible in the
  // folded window and clear of every designed control.
  prgTransfer = Place(new QProgressBar(this), "prgTransfer", TwipsRect(3960, 1290, 4050, 285));
  prgTransfer->setFocusPolicy(Qt::NoFocus);
  prgTransfer->hide();
}

void Form1::SetTabOrder() {
  QWidget* const order[] = {txtUsername,      txtPW,      cmdUpload,         chkShowProxy,
                            chkUseProxy,      txtProxy,   txtPort,           chkProxyAuth,
                            txtProxyUsername, txtProxyPW, chkRememberProxyPW};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void Form1::ConnectEvents() {
  connect(chkShowProxy, &QCheckBox::toggled, this, [this] { ApplyHeightRule(); });
  connect(chkUseProxy, &QCheckBox::toggled, this, [this] { UpdateProxyControls(); });
  connect(chkProxyAuth, &QCheckBox::toggled, this, [this] { UpdateProxyControls(); });
  connect(cmdUpload, &QPushButton::clicked, this, [this] { OnUploadClicked(); });
}

void Form1::Load() {
  if (HasMarker(commandLine_, kDevelopmentMarker)) ChangeToDevelopmentDirectory();
  if (GetTransferMode() == TransferMode::Download) ApplyModeCaptions();
  ApplyHeightRule();
  LoadSettings();
  UpdateProxyControls();
}

void Form1::ChangeToDevelopmentDirectory() {
  const std::string fallback = (QDir::homePath() + '/' + kDefaultDevelopmentFolder).toStdString();
  std::string folder = settings_.GetPath(kDevelopmentDirectoryKey, fallback);
  if (folder.empty()) folder = fallback;
  if (::chdir(folder.c_str()) != 0) {
    const int number = errno;
    throw Error(number, std::string(texts::kNoDevelopmentDirectory) +
                            quillo::platform::Utf8ToWindows1250(folder) + "\r\n" +
                            std::generic_category().message(number));
  }
}

void Form1::ApplyModeCaptions() {
  cmdUpload->setText(ToQString(texts::kButtonDownload));
  setWindowTitle(ToQString(texts::kCaptionDownload));
}

void Form1::LoadSettings() {
  txtUsername->setText(ToQString(settings_.GetString(kUserNameKey)));
  txtPW->setText(ToQString(settings_.GetString(kPasswordKey)));
  SetState(chkUseProxy, settings_.GetInt(kUseProxyKey, 0));
  txtProxy->setText(ToQString(settings_.GetString(kProxyKey)));
  txtPort->setText(ToQString(settings_.GetString(kPortKey)));
  SetState(chkProxyAuth, settings_.GetInt(kProxyAuthKey, 0));
  txtProxyUsername->setText(ToQString(settings_.GetString(kProxyUserKey)));
  SetState(chkRememberProxyPW, settings_.GetInt(kRememberProxyPWKey, 0));
  if (chkRememberProxyPW->isChecked()) {
    std::string password = settings_.GetBytes(kProxyPWKey);
    XorScramble(password, ScrambleKey());
    txtProxyPW->setText(ToQString(password));
  }
}

std::string Form1::ScrambleKey() const {
  const std::string key = settings_.GetString(kScrambleKeyKey);
  return key.empty() ? std::string(kDefaultScrambleKey) : key;
}

TransferMode Form1::GetTransferMode() const { return TransferModeOf(commandLine_); }

std::string Form1::GetServerBaseUrl() const {
  std::string configured = settings_.GetString(kServerBaseUrlKey);
  if (configured.empty()) configured = kDefaultServerBaseUrl;
  return ServerBaseUrl(configured);
}

void Form1::UpdateProxyControls() {
  const bool proxyOn = chkUseProxy->isChecked();
  for (QWidget* control :
       {static_cast<QWidget*>(lblProxy), static_cast<QWidget*>(txtProxy), static_cast<QWidget*>(lblPort),
        static_cast<QWidget*>(txtPort), static_cast<QWidget*>(chkProxyAuth)})
    control->setEnabled(proxyOn);
  const bool authOn = proxyOn && chkProxyAuth->isChecked();
  for (QWidget* control : {static_cast<QWidget*>(lblProxyUsername), static_cast<QWidget*>(txtProxyUsername),
                           static_cast<QWidget*>(lblProxyPW), static_cast<QWidget*>(txtProxyPW),
                           static_cast<QWidget*>(chkRememberProxyPW)})
    control->setEnabled(authOn);
}

void Form1::SaveSettings() {
  settings_.SetString(kUserNameKey, TextOf(txtUsername));
  settings_.SetInt(kUseProxyKey, StateOf(chkUseProxy));
  settings_.SetString(kProxyKey, TextOf(txtProxy));
  settings_.SetString(kPortKey, TextOf(txtPort));
  settings_.SetInt(kProxyAuthKey, StateOf(chkProxyAuth));
  settings_.SetString(kProxyUserKey, TextOf(txtProxyUsername));
  if (chkRememberProxyPW->isChecked()) {
    std::string scrambled = TextOf(txtProxyPW);
    XorScramble(scrambled, ScrambleKey());
    settings_.SetBytes(kProxyPWKey, scrambled);
  } else {
    settings_.Remove(kProxyPWKey);
  }
  settings_.SetInt(kRememberProxyPWKey, StateOf(chkRememberProxyPW));
  settings_.Flush();
}

void Form1::RunTransfer() {
  const std::string userName = TextOf(txtUsername);
  if (userName.empty()) {
    Messages().Show(std::string(texts::kMissingUserName));
    return;
  }
  const std::string password = TextOf(txtPW);
  if (password.empty()) {
    Messages().Show(std::string(texts::kMissingPassword));
    return;
  }
  transferState_ = TransferState::Running;
  try {
    StartTransfer(userName, password);
  } catch (...) {
    EndTransfer();
    throw;
  }
  EndTransfer();
}

void Form1::StartTransfer(const std::string& userName, const std::string& password) {
  const TransferBusyState busy(*this, *prgTransfer);
  if (GetTransferMode() == TransferMode::Download)
    DownloadRace(userName, password, commandLine_, GetServerBaseUrl());
  else
    UploadRace(userName, password, GetServerBaseUrl());
}

void Form1::EndTransfer() {
  transferState_ = TransferState::Ended;
  close();
}

void Form1::OnUploadClicked() {
  // A click held back while the transfer ran arrives afterwards; it must not send again.
  if (transferState_ != TransferState::NotStarted) return;
  try {
    SaveSettings();
    RunTransfer();
  } catch (const Error& error) {
    unhandledError_ = error;
    close();
  } catch (const std::exception& error) {
    unhandledError_ = Error(0, error.what());
    close();
  }
}

// The transfer cannot be abandoned halfway; the window closes itself when it ends.
void Form1::closeEvent(QCloseEvent* event) {
  if (transferState_ == TransferState::Running) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

int Form1::OuterHeightTwips() const {
  const int top = chkShowProxy->isChecked() ? kRememberProxyPWTopTwips : kShowProxyTopTwips;
  return top + kHeightBelowTopTwips;
}

void Form1::ApplyHeightRule() { setFixedHeight(TwipsToPixels(OuterHeightTwips()) - kDesignedFramePixels); }

}  // namespace uploader
