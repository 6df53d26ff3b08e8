#include "uploader/ui/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>

#include "test_environment.h"
#include "uploader/ui/hex_text.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

using SettingsStoreTest = testing::UploaderEnvironment;

mode_t PermissionsOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(HexText, RoundTripsEveryByte) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  const std::string hex = ToHex(bytes);
  EXPECT_EQ(hex.substr(0, 8), "00010203");
  EXPECT_EQ(hex.substr(hex.size() - 4), "FEFF");
  EXPECT_EQ(FromHex(hex), bytes);
  EXPECT_EQ(FromHex("0a1B"), std::string("\x0A\x1B"));
}

TEST(HexText, RejectsOddLengthAndNonDigits) {
  EXPECT_EQ(FromHex("ABC"), std::nullopt);
  EXPECT_EQ(FromHex("zz"), std::nullopt);
  EXPECT_EQ(FromHex(" 0A"), std::nullopt);
  EXPECT_EQ(FromHex(""), std::string());
}

TEST_F(SettingsStoreTest, LivesInTheConfigurationFolderOfTheUser) {
  EXPECT_EQ(SettingsStore::DefaultFilePath(), SettingsFile().string());
}

TEST_F(SettingsStoreTest, NewFileAndNewFolderAreTheOwnersOnly) {
  SettingsStore store;
  store.SetString("UserName", "anna");
  store.Flush();
  EXPECT_EQ(PermissionsOf(SettingsFile()), 0600u);
  EXPECT_EQ(PermissionsOf(configHome), 0700u);
  EXPECT_EQ(ReadSettingsFile(), "[settings]\nUserName=anna\n");
}

TEST_F(SettingsStoreTest, AReadableFileIsRestrictedAgainAtTheNextWrite) {
  WriteSettingsFile("[settings]\nUserName=anna\n");
  ASSERT_EQ(::chmod(SettingsFile().c_str(), 0644), 0);
  SettingsStore store;
  store.SetInt("UseProxy", 1);
  store.Flush();
  EXPECT_EQ(PermissionsOf(SettingsFile()), 0600u);
}

TEST_F(SettingsStoreTest, AnyBytesReadBackExactly) {
  const std::string bytes("\0\x01\r\n\x7F\xFF=,\"\\", 10);
  {
    SettingsStore store;
    store.SetBytes("ProxyPW", bytes);
    store.Flush();
  }
  EXPECT_EQ(ReadSettingsFile(), "[settings]\nProxyPW=00010D0A7FFF3D2C225C\n");
  SettingsStore reread;
  EXPECT_EQ(reread.GetBytes("ProxyPW"), bytes);
}

TEST_F(SettingsStoreTest, TextsAreWindows1250InsideAndUtf8InTheFile) {
  {
    SettingsStore store;
    store.SetString("Proxy", "\xE1rv\xED\x7A, t\xFBr\xF5");  // árvíz, tűrő
    store.Flush();
  }
  EXPECT_EQ(ReadSettingsFile(), "[settings]\nProxy=\"\xC3\xA1rv\xC3\xADz, t\xC5\xB1r\xC5\x91\"\n");
  SettingsStore reread;
  EXPECT_EQ(reread.GetString("Proxy"), "\xE1rv\xEDz, t\xFBr\xF5");
}

TEST_F(SettingsStoreTest, RemovingAnAbsentKeyIsNoError) {
  SettingsStore store;
  store.Remove("ProxyPW");
  EXPECT_NO_THROW(store.Flush());
}

struct IntCase {
  const char* stored;
  int expected;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << "UseProxy=" << c.stored; }

class SettingsStoreIntTest : public testing::UploaderEnvironment,
                             public ::testing::WithParamInterface<IntCase> {};

TEST_P(SettingsStoreIntTest, UnparsableNumbersReadAsTheDefault) {
  WriteSettingsFile(std::string("[settings]\nUseProxy=") + GetParam().stored + "\n");
  SettingsStore store;
  EXPECT_EQ(store.GetInt("UseProxy", 7), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsStoreIntTest,
                         ::testing::Values(IntCase{"1", 1}, IntCase{"0", 0}, IntCase{"\" 1 \"", 1},
                                           IntCase{"-2", -2}, IntCase{"abc", 7}, IntCase{"1x", 7},
                                           IntCase{"", 7}, IntCase{"1.0", 7}, IntCase{"99999999999", 7},
                                           IntCase{"1,2", 7}, IntCase{"@Variant(\\0\\0\\0\\x7f)", 7}));

TEST_F(SettingsStoreTest, AnUnquotedCommaInAHandEditedTextIsKept) {
  WriteSettingsFile("[settings]\nProxy=a,b\n");
  SettingsStore store;
  EXPECT_EQ(store.GetString("Proxy"), "a,b");
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeMadeRaisesAnError) {
  std::ofstream(Root() / "plain-file") << "x";
  const std::string path = (Root() / "plain-file" / "MERIN_UPLOAD.conf").string();
  SettingsStore store(path);
  store.SetString("UserName", "anna");
  try {
    store.Flush();
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Number(), ENOTDIR);
    EXPECT_EQ(error.Description(),
              "A be\xE1ll\xEDt\xE1sok nem menthet\xF5k: " + path + "\r\nNot a directory");
  }
}

// What stands under the settings file's name when the settings are written.
struct Occupant {
  const char* name;
  std::function<void(const std::filesystem::path& file, const std::filesystem::path& elsewhere)> make;
  char kindAfter;           // 'f' file, 'p' FIFO, 'd' folder
  const char* description;  // of the error raised; null: written
};

void PrintTo(const Occupant& occupant, std::ostream* out) { *out << occupant.name; }

const Occupant kOccupants[] = {
    {"link_to_a_file_elsewhere",
     [](const std::filesystem::path& file, const std::filesystem::path& elsewhere) {
       std::ofstream(elsewhere) << "[settings]\nUserName=kept\n";
       std::filesystem::create_symlink(elsewhere, file);
     },
     'f', nullptr},
    {"fifo",
     [](const std::filesystem::path& file, const std::filesystem::path&) { ::mkfifo(file.c_str(), 0600); },
     'p', "Not a regular file"},
    {"folder",
     [](const std::filesystem::path& file, const std::filesystem::path&) {
       std::filesystem::create_directory(file);
     },
     'd', "Is a directory"},
};

class SettingsFileOccupantTest : public SettingsStoreTest, public ::testing::WithParamInterface<Occupant> {};

TEST_P(SettingsFileOccupantTest, ALinkIsReplacedItselfAndAnythingButAFileIsRefusedUntouched) {
  std::filesystem::create_directories(configHome);
  const std::filesystem::path elsewhere = Root() / "elsewhere.conf";
  GetParam().make(SettingsFile(), elsewhere);
  SettingsStore store;
  store.SetString("UserName", "anna");
  std::string error;
  try {
    store.Flush();
  } catch (const Error& e) {
    error = e.Description();
  }
  struct stat info {};
  ASSERT_EQ(::lstat(SettingsFile().c_str(), &info), 0);
  const char kind = S_ISREG(info.st_mode)    ? 'f'
                    : S_ISFIFO(info.st_mode) ? 'p'
                    : S_ISDIR(info.st_mode)  ? 'd'
                                             : '?';
  EXPECT_EQ(kind, GetParam().kindAfter);
  if (GetParam().description == nullptr) {
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadSettingsFile(),
              "[settings]\nUserName=anna\n");  // read through the link, written in its place
    EXPECT_EQ(PermissionsOf(SettingsFile()), 0600u);
    std::ifstream in(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[settings]\nUserName=kept\n");
  } else {
    EXPECT_EQ(error, "A be\xE1ll\xEDt\xE1sok nem menthet\xF5k: " + SettingsFile().string() + "\r\n" +
                         GetParam().description);
  }
}

INSTANTIATE_TEST_SUITE_P(Occupants, SettingsFileOccupantTest, ::testing::ValuesIn(kOccupants),
                         [](const ::testing::TestParamInfo<Occupant>& input) { return input.param.name; });

}  // namespace
}  // namespace uploader
