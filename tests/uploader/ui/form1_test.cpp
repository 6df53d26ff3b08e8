#include "uploader/ui/form1.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCheckBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTest>

#include "test_environment.h"
#include "uploader/ui/twips.h"
#include "window_input.h"

namespace uploader {
namespace {

const QString kUserNameCaption = QString::fromUtf8("Felhaszn\u00e1l\u00f3n\u00e9v:");
const QString kPasswordCaption = QString::fromUtf8("Jelsz\u00f3:");
const std::string kMissingUserName = "Hi\xE1nyzik a felhaszn\xE1l\xF3n\xE9v!";
const std::string kMissingPassword = "Hi\xE1nyzik a jelsz\xF3!";
const std::string kMissingVersFile = "Hi\xE1nyzik az N_VERS.TXT f\xE1jl!";

template <typename Control>
Control* Find(const Form1& form, const char* name) {
  auto* control = form.findChild<Control*>(QLatin1String(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

QLineEdit* Box(const Form1& form, const char* name) { return Find<QLineEdit>(form, name); }
QCheckBox* Check(const Form1& form, const char* name) { return Find<QCheckBox>(form, name); }
QWidget* Control(const Form1& form, const char* name) { return Find<QWidget>(form, name); }

using testing::Click;
using testing::Type;

class Form1Test : public testing::UploaderEnvironment {
 protected:
  // A loaded, shown window, as the program starts it.
  std::unique_ptr<Form1> Start(const std::string& commandLine = "") {
    auto form = std::make_unique<Form1>(commandLine);
    form->Load();
    form->show();
    return form;
  }

  QString StoredValue(const char* key) {
    QSettings stored(QString::fromStdString(SettingsFile().string()), QSettings::IniFormat);
    return stored.value(QStringLiteral("settings/") + QLatin1String(key), QStringLiteral("<absent>"))
        .toString();
  }

  void PressButton(const Form1& form) { Click(Control(form, "cmdUpload")); }
};

// --- the window as designed ---

struct CaptionCase {
  const char* commandLine;
  const char* title;
  const char* button;
};

void PrintTo(const CaptionCase& c, std::ostream* os) { *os << '"' << c.commandLine << '"'; }

class Form1CaptionTest : public Form1Test, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(Form1CaptionTest, ModeDecidesTitleAndButton) {
  auto form = Start(GetParam().commandLine);
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8(GetParam().title));
  EXPECT_EQ(Find<QPushButton>(*form, "cmdUpload")->text(), QString::fromUtf8(GetParam().button));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Form1CaptionTest,
    ::testing::Values(CaptionCase{"", "Versenyadatok let\u00f6lt\u00e9se", "Let\u00f6lt\u00e9s"},
                      CaptionCase{"download:17", "Versenyadatok let\u00f6lt\u00e9se", "Let\u00f6lt\u00e9s"},
                      CaptionCase{"mode:upload", "Versenyadatok felt\u00f6lt\u00e9se", "Felt\u00f6lt\u00e9s"},
                      CaptionCase{"MODE:UPLOAD", "Versenyadatok let\u00f6lt\u00e9se", "Let\u00f6lt\u00e9s"},
                      CaptionCase{"Mode:Upload", "Versenyadatok let\u00f6lt\u00e9se", "Let\u00f6lt\u00e9s"}));

struct DesignedControl {
  const char* name;
  const char* caption;  // UTF-8; null for text boxes
  int left, top, width, height;
};

const DesignedControl kDesign[] = {
    {"lblUsername", "Felhaszn\u00e1l\u00f3n\u00e9v:", 765, 480, 1155, 195},
    {"txtUsername", nullptr, 2115, 405, 1575, 285},
    {"lblPW", "Jelsz\u00f3:", 750, 840, 480, 195},
    {"txtPW", nullptr, 2100, 765, 1575, 285},
    {"cmdUpload", "Felt\u00f6lt\u00e9s", 735, 1260, 1440, 345},
    {"chkShowProxy", "Proxybe\u00e1ll\u00edt\u00e1sok", 2340, 1380, 1485, 195},
    {"chkUseProxy", "Proxy-szerver haszn\u00e1lata", 720, 2070, 2175, 255},
    {"lblProxy", "Proxy-szerver:", 1080, 2430, 990, 195},
    {"txtProxy", nullptr, 2130, 2385, 5880, 300},
    {"lblPort", "Port:", 1095, 2790, 330, 195},
    {"txtPort", nullptr, 2130, 2760, 615, 300},
    {"chkProxyAuth", "Proxy-hiteles\u00edt\u00e9s haszn\u00e1lata", 1095, 3165, 2625, 255},
    {"lblProxyUsername", "Felhaszn\u00e1l\u00f3n\u00e9v:", 1365, 3570, 1155, 195},
    {"txtProxyUsername", nullptr, 2730, 3495, 1575, 285},
    {"lblProxyPW", "Jelsz\u00f3:", 1365, 3930, 480, 195},
    {"txtProxyPW", nullptr, 2715, 3855, 1575, 285},
    {"chkRememberProxyPW", "Jelsz\u00f3 megjegyz\u00e9se", 2730, 4215, 2175, 195},
};

QString CaptionOf(QWidget* control) {
  if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
  if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
  return {};
}

TEST_F(Form1Test, EveryControlHasItsCaptionAndPlaceAndStartsEmpty) {
  Form1 form("mode:upload");  // design captions, nothing loaded yet
  for (const DesignedControl& designed : kDesign) {
    SCOPED_TRACE(designed.name);
    QWidget* control = Control(form, designed.name);
    const QRect place = TwipsRect(designed.left, designed.top, designed.width, designed.height);
    if (designed.caption == nullptr) {
      EXPECT_EQ(control->geometry(), place);
      EXPECT_TRUE(qobject_cast<QLineEdit*>(control)->text().isEmpty());
      continue;
    }
    EXPECT_EQ(CaptionOf(control), QString::fromUtf8(designed.caption));
    // A caption may take more room than designed, never less, and starts where designed.
    EXPECT_EQ(control->x(), place.x());
    EXPECT_TRUE(control->geometry().contains(place)) << control->geometry().width();
    EXPECT_GE(control->width(), control->sizeHint().width());
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      EXPECT_FALSE(box->isChecked());
    }
  }
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Versenyadatok felt\u00f6lt\u00e9se"));
  EXPECT_EQ(form.width(), 563);
}

TEST_F(Form1Test, UsesTheDesignFontOrItsNarrowerStandIn) {
  Form1 form("");
  const QFontInfo used(form.font());
  if (used.family() == "MS Sans Serif") {
    EXPECT_DOUBLE_EQ(form.font().pointSizeF(), 8.25);
  } else {
    EXPECT_EQ(used.family(), "Liberation Sans");
    EXPECT_DOUBLE_EQ(form.font().pointSizeF(), 7.5);
  }
}

TEST_F(Form1Test, NoCaptionRunsIntoAnotherControl) {
  Form1 form("mode:upload");
  for (const DesignedControl& captioned : kDesign) {
    if (captioned.caption == nullptr) continue;
    for (const DesignedControl& other : kDesign) {
      if (&other == &captioned) continue;
      EXPECT_FALSE(
          Control(form, captioned.name)->geometry().intersects(Control(form, other.name)->geometry()))
          << captioned.name << " / " << other.name;
    }
  }
}

TEST_F(Form1Test, PasswordsShowAnAsteriskForEveryCharacter) {
  Form1 form("");
  for (const char* name : {"txtPW", "txtProxyPW"}) {
    QLineEdit* box = Box(form, name);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password) << name;
    EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), '*') << name;
  }
  for (const char* name : {"txtUsername", "txtProxy", "txtPort", "txtProxyUsername"})
    EXPECT_EQ(Box(form, name)->echoMode(), QLineEdit::Normal) << name;
}

TEST_F(Form1Test, TabOrderFollowsTheDesign) {
  auto form = Start("");
  Click(Check(*form, "chkUseProxy"));
  Click(Check(*form, "chkProxyAuth"));
  QStringList order;
  QWidget* widget = Control(*form, "txtUsername");
  for (int steps = 0; steps < 40 && order.size() < 11; ++steps, widget = widget->nextInFocusChain())
    if ((widget->focusPolicy() & Qt::TabFocus) && widget->parentWidget() == form.get())
      order << widget->objectName();
  EXPECT_EQ(order,
            QStringList({"txtUsername", "txtPW", "cmdUpload", "chkShowProxy", "chkUseProxy", "txtProxy",
                         "txtPort", "chkProxyAuth", "txtProxyUsername", "txtProxyPW", "chkRememberProxyPW"}));
}

// --- height rule ---

TEST_F(Form1Test, OpensCollapsedAndTheProxyBoxTogglesTheHeight) {
  auto form = Start("");
  // The designed title bar and borders (30 px) are taken off the outer height:
  // 2380 twips = 159 px, 5215 twips = 348 px.
  EXPECT_EQ(form->OuterHeightTwips(), 2380);
  EXPECT_EQ(form->height(), 129);
  Click(Check(*form, "chkShowProxy"));
  EXPECT_EQ(form->OuterHeightTwips(), 5215);
  EXPECT_EQ(form->height(), 318);
  EXPECT_EQ(form->width(), 563);
  Click(Check(*form, "chkShowProxy"));
  EXPECT_EQ(form->height(), 129);
}

TEST_F(Form1Test, CollapsedShowsTheLoginPartOnlyAndExpandedShowsEverything) {
  auto form = Start("");
  for (const char* name : {"txtUsername", "txtPW", "cmdUpload", "chkShowProxy"})
    EXPECT_LE(Control(*form, name)->geometry().bottom(), form->height()) << name;
  EXPECT_GT(Control(*form, "chkUseProxy")->y(), form->height());
  Click(Check(*form, "chkShowProxy"));
  for (const DesignedControl& designed : kDesign)
    EXPECT_LE(Control(*form, designed.name)->geometry().bottom(), form->height()) << designed.name;
}

// --- enabling rules ---

struct EnablingCase {
  bool clickUseProxy;
  bool clickProxyAuth;
  bool proxyEnabled;
  bool authEnabled;
};

void PrintTo(const EnablingCase& c, std::ostream* os) {
  *os << (c.clickUseProxy ? "click chkUseProxy" : "-") << ", "
      << (c.clickProxyAuth ? "click chkProxyAuth" : "-");
}

class Form1EnablingTest : public Form1Test, public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(Form1EnablingTest, ProxyControlsFollowTheirBoxes) {
  auto form = Start("");
  if (GetParam().clickUseProxy) Click(Check(*form, "chkUseProxy"));
  if (GetParam().clickProxyAuth) Click(Check(*form, "chkProxyAuth"));
  for (const char* name : {"lblProxy", "txtProxy", "lblPort", "txtPort", "chkProxyAuth"})
    EXPECT_EQ(Control(*form, name)->isEnabled(), GetParam().proxyEnabled) << name;
  for (const char* name :
       {"lblProxyUsername", "txtProxyUsername", "lblProxyPW", "txtProxyPW", "chkRememberProxyPW"})
    EXPECT_EQ(Control(*form, name)->isEnabled(), GetParam().authEnabled) << name;
  for (const char* name : {"txtUsername", "txtPW", "cmdUpload", "chkShowProxy", "chkUseProxy"})
    EXPECT_TRUE(Control(*form, name)->isEnabled()) << name;
}

INSTANTIATE_TEST_SUITE_P(Clicks, Form1EnablingTest,
                         ::testing::Values(EnablingCase{false, false, false, false},
                                           // the disabled box ignores the click
                                           EnablingCase{false, true, false, false},
                                           EnablingCase{true, false, true, false},
                                           EnablingCase{true, true, true, true}));

TEST_F(Form1Test, UncheckingUseProxyDisablesTheProxyUserFieldsToo) {
  auto form = Start("");
  Click(Check(*form, "chkUseProxy"));
  Click(Check(*form, "chkProxyAuth"));
  Click(Check(*form, "chkUseProxy"));
  EXPECT_TRUE(Check(*form, "chkProxyAuth")->isChecked());
  EXPECT_FALSE(Control(*form, "txtProxyUsername")->isEnabled());
  EXPECT_FALSE(Control(*form, "chkRememberProxyPW")->isEnabled());
}

TEST_F(Form1Test, LoadedBoxStatesApplyTheRules) {
  WriteSettingsFile("[settings]\nUseProxy=1\nProxyAuth=1\nRememberProxyPW=1\n");
  auto form = Start("");
  EXPECT_TRUE(Control(*form, "txtProxy")->isEnabled());
  EXPECT_TRUE(Control(*form, "txtProxyPW")->isEnabled());
}

// --- settings ---

TEST_F(Form1Test, SettingsAreWrittenOnPressAndReadBackAtTheNextStart) {
  {
    auto form = Start("mode:upload");  // without N_VERS.TXT the press sends nothing
    Type(Box(*form, "txtUsername"), QString::fromUtf8("J\u00f3zsef \u0151"));
    QTest::keyClicks(Box(*form, "txtPW"), "secret");
    Click(Check(*form, "chkUseProxy"));
    QTest::keyClicks(Box(*form, "txtProxy"), "proxy.example");
    QTest::keyClicks(Box(*form, "txtPort"), "3128");
    Click(Check(*form, "chkProxyAuth"));
    QTest::keyClicks(Box(*form, "txtProxyUsername"), "pu");
    QTest::keyClicks(Box(*form, "txtProxyPW"), "pp");
    Click(Check(*form, "chkRememberProxyPW"));
    PressButton(*form);
  }
  EXPECT_EQ(StoredValue("UserName"), QString::fromUtf8("J\u00f3zsef \u0151"));
  EXPECT_EQ(StoredValue("PW"), "<absent>");  // the password is never written
  EXPECT_EQ(StoredValue("UseProxy"), "1");
  EXPECT_EQ(StoredValue("Proxy"), "proxy.example");
  EXPECT_EQ(StoredValue("Port"), "3128");
  EXPECT_EQ(StoredValue("ProxyAuth"), "1");
  EXPECT_EQ(StoredValue("ProxyUser"), "pu");
  EXPECT_EQ(StoredValue("RememberProxyPW"), "1");
  EXPECT_EQ(StoredValue("ProxyPW"), "0105");  // "pp" XOR "qu"

  auto again = Start("");
  EXPECT_EQ(Box(*again, "txtUsername")->text(), QString::fromUtf8("J\u00f3zsef \u0151"));
  EXPECT_EQ(Box(*again, "txtPW")->text(), "");
  EXPECT_TRUE(Check(*again, "chkUseProxy")->isChecked());
  EXPECT_EQ(Box(*again, "txtProxy")->text(), "proxy.example");
  EXPECT_EQ(Box(*again, "txtPort")->text(), "3128");
  EXPECT_TRUE(Check(*again, "chkProxyAuth")->isChecked());
  EXPECT_EQ(Box(*again, "txtProxyUsername")->text(), "pu");
  EXPECT_EQ(Box(*again, "txtProxyPW")->text(), "pp");
  EXPECT_TRUE(Check(*again, "chkRememberProxyPW")->isChecked());
  EXPECT_FALSE(Check(*again, "chkShowProxy")->isChecked());
}

TEST_F(Form1Test, SettingsFileIsTheOwnersOnly) {
  auto form = Start("");
  PressButton(*form);
  struct stat info {};
  ASSERT_EQ(::stat(SettingsFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(Form1Test, DisabledProxyValuesAreStillSaved) {
  WriteSettingsFile("[settings]\nProxy=kept.example\nProxyAuth=1\nProxyUser=kept\n");
  auto form = Start("");
  EXPECT_FALSE(Control(*form, "txtProxy")->isEnabled());
  PressButton(*form);
  EXPECT_EQ(StoredValue("Proxy"), "kept.example");
  EXPECT_EQ(StoredValue("ProxyAuth"), "1");
  EXPECT_EQ(StoredValue("ProxyUser"), "kept");
}

TEST_F(Form1Test, APasswordPutIntoTheStoreFillsTheBoxAndIsNeverChanged) {
  WriteSettingsFile("[settings]\nPW=from-elsewhere\n");
  auto form = Start("");
  EXPECT_EQ(Box(*form, "txtPW")->text(), "from-elsewhere");
  Box(*form, "txtPW")->setText("typed");
  PressButton(*form);
  EXPECT_EQ(StoredValue("PW"), "from-elsewhere");
}

TEST_F(Form1Test, RememberedProxyPasswordWithNulAndControlBytesRoundTrips) {
  // "quilt" equals the key's start, so it scrambles to five NUL bytes.
  const QString password = QString::fromLatin1("quilt\x01\x1f\x7f");
  {
    auto form = Start("");
    Click(Check(*form, "chkUseProxy"));
    Click(Check(*form, "chkProxyAuth"));
    Box(*form, "txtProxyPW")->setText(password);
    Click(Check(*form, "chkRememberProxyPW"));
    PressButton(*form);
  }
  EXPECT_EQ(StoredValue("ProxyPW"), "00000000006C7E0D");
  auto again = Start("");
  EXPECT_EQ(Box(*again, "txtProxyPW")->text(), password);
}

TEST_F(Form1Test, ForgettingTheProxyPasswordDeletesIt) {
  WriteSettingsFile("[settings]\nUseProxy=1\nProxyAuth=1\nRememberProxyPW=1\nProxyPW=0105\n");
  {
    auto form = Start("");
    EXPECT_EQ(Box(*form, "txtProxyPW")->text(), "pp");
    Click(Check(*form, "chkRememberProxyPW"));
    PressButton(*form);
  }
  EXPECT_EQ(StoredValue("ProxyPW"), "<absent>");
  EXPECT_EQ(StoredValue("RememberProxyPW"), "0");
  auto again = Start("");
  EXPECT_EQ(Box(*again, "txtProxyPW")->text(), "");
}

TEST_F(Form1Test, AStoredProxyPasswordIsReadOnlyWhenRemembered) {
  WriteSettingsFile("[settings]\nRememberProxyPW=0\nProxyPW=0105\n");
  auto form = Start("");
  EXPECT_EQ(Box(*form, "txtProxyPW")->text(), "");
}

TEST_F(Form1Test, TheScrambleKeyIsASetting) {
  WriteSettingsFile("[settings]\nScrambleKey=ab\nRememberProxyPW=1\nProxyPW=1111\n");
  auto form = Start("");
  EXPECT_EQ(Box(*form, "txtProxyPW")->text(), "ps");  // 0x11 ^ 'a', 0x11 ^ 'b'
}

TEST_F(Form1Test, GarbageValuesLoadAsDefaults) {
  WriteSettingsFile(
      "[settings]\nUseProxy=abc\nProxyAuth=2\nRememberProxyPW=1\nProxyPW=not hex\nPort=@Variant(garbage)\n"
      "UserName=anna\n\x01\xff=\xfe\n[[broken\n");
  auto form = Start("");
  EXPECT_FALSE(Check(*form, "chkUseProxy")->isChecked());
  EXPECT_FALSE(Check(*form, "chkProxyAuth")->isChecked());
  EXPECT_TRUE(Check(*form, "chkRememberProxyPW")->isChecked());
  EXPECT_EQ(Box(*form, "txtProxyPW")->text(), "");
  EXPECT_EQ(Box(*form, "txtPort")->text(), "");
  EXPECT_EQ(Box(*form, "txtUsername")->text(), "anna");
  PressButton(*form);  // a file QSettings found malformed is still written over
  EXPECT_FALSE(form->UnhandledError().has_value());
  EXPECT_EQ(StoredValue("UseProxy"), "0");
}

TEST_F(Form1Test, ACharacterWindows1250LacksIsStoredAsAQuestionMark) {
  auto form = Start("");
  Type(Box(*form, "txtUsername"), QString::fromUtf8("\u0416\u20ac\u0151"));  // Ж€ő
  PressButton(*form);
  EXPECT_EQ(StoredValue("UserName"), QString::fromUtf8("?\u20ac\u0151"));
}

// --- the button ---

TEST_F(Form1Test, EmptyUserNameIsReportedAndTheWindowStaysAfterSaving) {
  auto form = Start("");
  QTest::keyClicks(Box(*form, "txtPW"), "secret");
  Click(Check(*form, "chkUseProxy"));
  QTest::keyClicks(Box(*form, "txtPort"), "8080");
  PressButton(*form);
  EXPECT_EQ(messages.shown, std::vector<std::string>{kMissingUserName});
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(StoredValue("Port"), "8080");
}

TEST_F(Form1Test, EmptyPasswordIsReportedAndTheWindowStays) {
  auto form = Start("");
  QTest::keyClicks(Box(*form, "txtUsername"), "anna");
  PressButton(*form);
  EXPECT_EQ(messages.shown, std::vector<std::string>{kMissingPassword});
  EXPECT_TRUE(form->isVisible());
}

TEST_F(Form1Test, BlanksAreAUserNameAndTheAttemptClosesTheWindow) {
  auto form = Start("mode:upload");
  QTest::keyClicks(Box(*form, "txtUsername"), "   ");
  QTest::keyClicks(Box(*form, "txtPW"), " ");
  PressButton(*form);
  // Past the checks: the upload itself finds nothing to send.
  EXPECT_EQ(messages.shown, std::vector<std::string>{kMissingVersFile});
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->UnhandledError().has_value());
  EXPECT_EQ(StoredValue("UserName"), "   ");
}

TEST_F(Form1Test, ASettingsFileThatCannotBeWrittenEndsTheProgramWithItsError) {
  std::ofstream(Root() / "plain-file") << "x";
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((Root() / "plain-file").string()));
  auto form = Start("");
  QTest::keyClicks(Box(*form, "txtUsername"), "anna");
  QTest::keyClicks(Box(*form, "txtPW"), "secret");
  PressButton(*form);
  ASSERT_TRUE(form->UnhandledError().has_value());
  EXPECT_EQ(form->UnhandledError()->Number(), ENOTDIR);
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(messages.shown.empty());
}

// --- command line and server ---

TEST_F(Form1Test, EntwChangesToTheConfiguredDevelopmentDirectory) {
  const auto development = Root() / "dev";
  std::filesystem::create_directory(development);
  WriteSettingsFile("[settings]\nDevelopmentDirectory=" + development.string() + "\n");
  auto form = Start("ENTW mode:upload");
  EXPECT_EQ(std::filesystem::current_path(), development);
}

TEST_F(Form1Test, EntwDefaultsToMerinDevInTheHomeFolder) {
  qputenv("HOME", QByteArray::fromStdString(Root().string()));
  std::filesystem::create_directory(Root() / "merin-dev");
  auto form = Start("ENTW");
  EXPECT_EQ(std::filesystem::current_path(), Root() / "merin-dev");
}

TEST_F(Form1Test, EntwOnlyInCapitals) {
  WriteSettingsFile("[settings]\nDevelopmentDirectory=" + Root().string() + "\n");
  auto form = Start("entw");
  EXPECT_EQ(std::filesystem::current_path(), work);
}

TEST_F(Form1Test, AMissingDevelopmentDirectoryIsAnErrorForMain) {
  const std::string missing = (Root() / "absent").string();
  WriteSettingsFile("[settings]\nDevelopmentDirectory=" + missing + "\n");
  Form1 form("ENTW");
  try {
    form.Load();
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), ENOENT);
    EXPECT_EQ(error.Description(), "A fejleszt\xF5i k\xF6nyvt\xE1r nem \xE9rhet\xF5 el: " + missing +
                                       "\r\nNo such file or directory");
  }
}

TEST_F(Form1Test, ServerBaseUrlComesFromTheFileOrTheSetting) {
  {
    Form1 form("");
    EXPECT_EQ(form.GetServerBaseUrl(), "https://www.merin.hu");
  }
  WriteSettingsFile("[settings]\nServerBaseUrl=http://localhost:8000/\n");
  {
    Form1 form("");
    EXPECT_EQ(form.GetServerBaseUrl(), "http://localhost:8000");
    std::ofstream(work / "nevezes.url", std::ios::binary) << "https://race.example/\r\n";
    EXPECT_EQ(form.GetServerBaseUrl(), "https://race.example");
  }
}

TEST_F(Form1Test, NevezesUrlIsReadFromTheDevelopmentDirectory) {
  const auto development = Root() / "dev";
  std::filesystem::create_directory(development);
  std::ofstream(development / "nevezes.url", std::ios::binary) << "http://dev.example";
  WriteSettingsFile("[settings]\nDevelopmentDirectory=" + development.string() + "\n");
  auto form = Start("ENTW");
  EXPECT_EQ(form->GetServerBaseUrl(), "http://dev.example");
}

}  // namespace
}  // namespace uploader
