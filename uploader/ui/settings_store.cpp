#include "uploader/ui/settings_store.h"

#include <sys/stat.h>

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "platform/files/read_file.h"
#include "platform/files/replace_file.h"
#include "platform/files/windows1250.h"
#include "uploader/ui/hex_text.h"
#include "uploader/ui/qt_text.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

constexpr char kGroup[] = "settings";
constexpr char kFileName[] = "MERIN_UPLOAD.conf";
// "A beállítások nem menthetők: " in Windows-1250
constexpr char kCannotSave[] = "A be\xE1ll\xEDt\xE1sok nem menthet\xF5k: ";

QString KeyOf(std::string_view key) {
  return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

Error SaveError(const std::string& path, int errnoValue, const std::string& description) {
  return Error(errnoValue, kCannotSave + quillo::platform::Utf8ToWindows1250(path) + "\r\n" + description);
}

Error SaveError(const std::string& path, int errnoValue) {
  return SaveError(path, errnoValue, std::generic_category().message(errnoValue));
}

// Folders we create hold the settings file only: owner access, as XDG asks of ~/.config.
void CreateFolders(const std::filesystem::path& folder, const std::string& filePath) {
  if (folder.empty()) return;
  std::error_code error;
  if (std::filesystem::is_directory(folder, error)) return;
  CreateFolders(folder.parent_path() == folder ? std::filesystem::path() : folder.parent_path(), filePath);
  if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST) throw SaveError(filePath, errno);
}

// QSettings would write the file itself, through a symbolic link under its name or into a
// FIFO there. It works on a copy in a folder of our own instead, whose bytes Flush puts in
// place through the platform's replacer. Starts from the file as it can be read: empty
// when it is absent, unreadable or no regular file.
std::string MakeWorkingCopy(const QTemporaryDir& folder, const std::string& filePath) {
  const std::string copy = folder.filePath(kFileName).toStdString();
  const quillo::platform::FileContent content = quillo::platform::ReadWholeFile(filePath);
  QFile file(folder.filePath(kFileName));
  const auto size = static_cast<qint64>(content.bytes.size());
  if (file.open(QIODevice::WriteOnly) && file.write(content.bytes.data(), size) != size) file.resize(0);
  return copy;
}

std::unique_ptr<QSettings> OpenIniFile(const std::string& path) {
  return std::make_unique<QSettings>(QString::fromStdString(path), QSettings::IniFormat);
}

}  // namespace

SettingsStore::SettingsStore() : SettingsStore(DefaultFilePath()) {}

SettingsStore::SettingsStore(const std::string& filePath)
    : filePath_(filePath),
      workFolder_(std::make_unique<QTemporaryDir>()),
      workingCopy_(MakeWorkingCopy(*workFolder_, filePath)),
      settings_(OpenIniFile(workingCopy_)) {
  // A malformed or unreadable file leaves QSettings in a sticky error status that would
  // hide, or fake, the outcome of the next write. What could be read is kept in memory, so a
  // second QSettings on the same file shares it without reading again and starts clean.
  if (settings_->status() != QSettings::NoError) {
    auto fresh = OpenIniFile(workingCopy_);
    settings_ = std::move(fresh);
  }
  settings_->beginGroup(kGroup);
}

SettingsStore::~SettingsStore() = default;

std::string SettingsStore::DefaultFilePath() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return (folder + '/' + kFileName).toStdString();
}

std::optional<QString> SettingsStore::ReadText(std::string_view key) const {
  const QVariant value = settings_->value(KeyOf(key));
  // An unquoted comma in a hand-edited file makes QSettings read a list.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
  if (value.typeId() == QMetaType::QString) return value.toString();
  return std::nullopt;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto text = ReadText(key);
  return text ? FromQString(*text) : std::string(defaultValue);
}

std::string SettingsStore::GetPath(std::string_view key, std::string_view defaultValue) const {
  const auto text = ReadText(key);
  return text ? text->toStdString() : std::string(defaultValue);
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
  const std::string text = GetString(key);
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return defaultValue;
  const auto last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  int value = 0;
  const auto [stop, error] = std::from_chars(begin, end, value);
  return (error == std::errc() && stop == end) ? value : defaultValue;
}

std::string SettingsStore::GetBytes(std::string_view key) const {
  return FromHex(GetString(key)).value_or(std::string());
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
  settings_->setValue(KeyOf(key), ToQString(value));
}

void SettingsStore::SetInt(std::string_view key, int value) {
  settings_->setValue(KeyOf(key), QString::number(value));
}

void SettingsStore::SetBytes(std::string_view key, std::string_view bytes) {
  settings_->setValue(KeyOf(key), QString::fromLatin1(ToHex(bytes)));
}

void SettingsStore::Remove(std::string_view key) { settings_->remove(KeyOf(key)); }

void SettingsStore::Flush() {
  CreateFolders(std::filesystem::path(filePath_).parent_path(), filePath_);
  settings_->sync();
  if (settings_->status() == QSettings::AccessError) throw SaveError(filePath_, EACCES);
  const quillo::platform::FileContent written = quillo::platform::ReadWholeFile(workingCopy_);
  if (written.failure) throw SaveError(filePath_, written.failure->number);
  if (const auto failure =
          quillo::platform::ReplaceFile(filePath_, written.bytes, quillo::platform::FileAccess::OwnerOnly))
    throw SaveError(filePath_, failure->number, failure->description);
}

}  // namespace uploader
