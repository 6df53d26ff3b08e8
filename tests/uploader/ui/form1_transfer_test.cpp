// The whole program path short of main: a click on the window's button runs the real
// download or upload against race-server on a loopback port.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <filesystem>

#include "digest.h"
#include "platform/files/windows1250.h"
#include "race_store.h"
#include "support/race_server_process.h"
#include "support/server_data.h"
#include "support/working_directory.h"
#include "test_environment.h"
#include "uploader/ui/form1.h"
#include "uploader/ui/qt_text.h"
#include "uploader/ui/unhandled_error.h"
#include "window_input.h"

namespace uploader {
namespace {

using transfer_test::kPassword;
using transfer_test::kRaceBody;
using transfer_test::kRaceTop;
using transfer_test::kUser;
using transfer_test::RaceServerProcess;
using transfer_test::ReadBytes;
using transfer_test::WriteBytes;

const std::string kSeparator(80, '*');
const std::string kVers = "Verseny\t\xD5szi fut\xE1s\r\n";
const std::string kVszam = "1\t2\r\n";
const std::string kKateg = "F\xC9RFI\r\nN\xD5I\r\n\x1a";

class Form1TransferTest : public testing::UploaderEnvironment {
 protected:
  void SetUp() override {
    UploaderEnvironment::SetUp();
    transfer_test::ClearProxyEnvironment();
    data_ = transfer_test::CreateServerData();
  }

  void PointAt(const RaceServerProcess& server) { WriteBytes("nevezes.url", server.BaseUrl() + "/\r\n"); }

  std::unique_ptr<Form1> Start(const std::string& commandLine) {
    auto form = std::make_unique<Form1>(commandLine);
    form->Load();
    form->show();
    return form;
  }

  template <typename Control>
  static Control* Find(const Form1& form, const char* name) {
    auto* control = form.findChild<Control*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  static void LogInAndPress(const Form1& form, const std::string& user, const std::string& password) {
    testing::Type(Find<QLineEdit>(form, "txtUsername"), ToQString(user));
    testing::Type(Find<QLineEdit>(form, "txtPW"), ToQString(password));
    testing::Click(Find<QPushButton>(form, "cmdUpload"));
  }

  std::filesystem::path Uploaded(const std::string& user, const char* file) const {
    return std::filesystem::path(data_.folder) / "uploads" / race_server::UploadFolderName(user) / file;
  }

  static std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  transfer_test::ServerData data_;
};

TEST_F(Form1TransferTest, DownloadWritesTheThreeFilesAndClosesTheWindow) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--log", data_.logFile});
  PointAt(server);
  auto form = Start("download: 42");
  LogInAndPress(*form, kUser, kPassword);

  const std::string covered = kRaceBody + kSeparator + kRaceTop + kSeparator;
  EXPECT_EQ(ReadBytes("n_teljes.txt"), covered + race_server::Md5Hex(covered));
  EXPECT_EQ(ReadBytes("n_torzs.txt"), kRaceBody);
  EXPECT_EQ(ReadBytes("n_csucs.txt"), kRaceTop);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_TRUE(messages.asked.empty());
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->UnhandledError().has_value());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // One attempt per run: a click that arrives late sends nothing more.
  testing::Click(Find<QPushButton>(*form, "cmdUpload"));
  EXPECT_EQ(
      Count(ReadBytes(data_.logFile), "GET /downloadrace1.php?rid=42&f=anna%20kov%E1cs&j=t%EDtok%26j%3D1\n"),
      1u);
}

struct UploadCase {
  const char* name;
  std::string user;
  std::string password;
};
void PrintTo(const UploadCase& c, std::ostream* os) { *os << c.name; }

class Form1UploadTest : public Form1TransferTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(Form1UploadTest, FilesArriveByteForByteAndNothingIsShown) {
  WriteBytes(data_.usersFile, ReadBytes(data_.usersFile) + "   \t \n");
  RaceServerProcess server(data_.folder, data_.usersFile);
  PointAt(server);
  WriteBytes("N_VERS.TXT", kVers);
  WriteBytes("n_vszam.txt", kVszam);
  WriteBytes("N_KATEG.TXT", kKateg);
  auto form = Start("mode:upload");
  LogInAndPress(*form, GetParam().user, GetParam().password);

  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->UnhandledError().has_value());
  EXPECT_EQ(ReadBytes(Uploaded(GetParam().user, "N_VERS.TXT")), kVers);
  EXPECT_EQ(ReadBytes(Uploaded(GetParam().user, "N_VSZAM.TXT")), kVszam);
  EXPECT_EQ(ReadBytes(Uploaded(GetParam().user, "N_KATEG.TXT")), kKateg.substr(0, kKateg.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Users, Form1UploadTest,
                         ::testing::Values(UploadCase{"AccentAndBlank", kUser, kPassword},
                                           // blanks are a user name and travel as typed
                                           UploadCase{"BlanksOnly", "   ", " "}));

TEST_F(Form1TransferTest, TheWindowIsBusyWhileTheTransferRunsAndRestoredAfter) {
  RaceServerProcess server(data_.folder, data_.usersFile, {"--misbehave", "wrong-checksum"});
  PointAt(server);
  WriteBytes("n_torzs.txt", "old body");
  auto form = Start("download:42");
  auto* bar = Find<QProgressBar>(*form, "prgTransfer");
  EXPECT_FALSE(bar->isVisible());

  // The checksum question comes while the transfer still runs.
  messages.answer = true;
  messages.whileUp = [&] {
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 100);  // the whole answer arrived
    for (const char* name : {"txtUsername", "txtPW", "cmdUpload", "chkShowProxy"})
      EXPECT_FALSE(Find<QWidget>(*form, name)->isEnabled()) << name;
    EXPECT_FALSE(form->close());  // no way out halfway
    EXPECT_TRUE(form->isVisible());
  };
  LogInAndPress(*form, kUser, kPassword);

  EXPECT_EQ(messages.asked, std::vector<std::string>{quillo::platform::Utf8ToWindows1250(
                                "Az ellenörzőösszeg nem egyezik! Megpróbáljam a beolvasást?")});
  EXPECT_EQ(ReadBytes("n_torzs.txt"), kRaceBody);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(bar->isVisible());
  for (const char* name : {"txtUsername", "txtPW", "cmdUpload", "chkShowProxy", "chkUseProxy"})
    EXPECT_TRUE(Find<QWidget>(*form, name)->isEnabled()) << name;
  EXPECT_FALSE(Find<QWidget>(*form, "txtProxy")->isEnabled());  // as the proxy rules left it
  EXPECT_FALSE(form->isVisible());
}

TEST_F(Form1TransferTest, AnErrorTextOfTheServerIsShownAndTheWindowCloses) {
  RaceServerProcess server(data_.folder, data_.usersFile);
  PointAt(server);
  auto form = Start("download:42");
  LogInAndPress(*form, kUser, "nope");
  EXPECT_EQ(messages.shown, std::vector<std::string>{quillo::platform::Utf8ToWindows1250(
                                "Hiba: hibás felhasználónév vagy jelszó")});
  EXPECT_FALSE(std::filesystem::exists("n_teljes.txt"));
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->UnhandledError().has_value());
}

TEST_F(Form1TransferTest, ARefusedConnectionReachesTheUnhandledErrorPath) {
  {
    // Started and stopped: its port is one that nobody listens on now.
    RaceServerProcess server(data_.folder, data_.usersFile);
    PointAt(server);
  }
  auto form = Start("mode:upload");
  WriteBytes("N_VERS.TXT", kVers);
  WriteBytes("N_VSZAM.TXT", kVszam);
  WriteBytes("N_KATEG.TXT", kKateg);
  LogInAndPress(*form, kUser, kPassword);

  ASSERT_TRUE(form->UnhandledError().has_value());
  const Error& error = *form->UnhandledError();
  EXPECT_EQ(error.Number(), 7);
  EXPECT_EQ(error.Description().rfind("Couldn't connect to server (Failed to connect to 127.0.0.1 port ", 0),
            0u)
      << error.Description();
  EXPECT_EQ(UnhandledErrorText(error).rfind("V\xE1ratlan hiba, a program le\xE1ll.\r\nHibasz\xE1m: 7\r\n"
                                            "Couldn't connect to server",
                                            0),
            0u);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace uploader
