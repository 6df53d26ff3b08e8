#pragma once
// The uploader's per-user settings store.
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QSettings;
class QTemporaryDir;

namespace uploader {

// Owns one QSettings INI file, "MERIN_UPLOAD.conf" in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), and works inside its group "settings". Only its owner
// may read or write the file: it is replaced by a 0600 file at every Flush, a symbolic link
// under its name replaced itself, a FIFO, device or folder there refused.
// Texts are Windows-1250 bytes inside and UTF-8 in the file. Reads see the file as it was
// at construction plus this object's own writes; writes reach the disk with Flush().
// A value that does not parse reads as the caller's default.
class SettingsStore {
 public:
  SettingsStore();  // at DefaultFilePath()
  explicit SettingsStore(const std::string& filePath);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  static std::string DefaultFilePath();
  const std::string& FilePath() const { return filePath_; }

  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  // A file system path: UTF-8 as stored, so that no character of it is lost.
  std::string GetPath(std::string_view key, std::string_view defaultValue) const;
  // Decimal text, blanks around it allowed.
  int GetInt(std::string_view key, int defaultValue) const;
  // Bytes stored by SetBytes; empty when absent or not valid hex.
  std::string GetBytes(std::string_view key) const;

  void SetString(std::string_view key, std::string_view value);
  void SetInt(std::string_view key, int value);
  // Any bytes, NUL included, kept as upper-case hex text.
  void SetBytes(std::string_view key, std::string_view bytes);
  // Removing an absent key is no error.
  void Remove(std::string_view key);

  // Writes the changes and restricts the file to its owner. Throws Error when the file or
  // its folder cannot be written.
  void Flush();

 private:
  std::optional<QString> ReadText(std::string_view key) const;

  std::string filePath_;
  std::unique_ptr<QTemporaryDir> workFolder_;  // outlives settings_, which writes into it at its end
  std::string workingCopy_;                    // what settings_ reads and writes, in workFolder_
  std::unique_ptr<QSettings> settings_;
};

}  // namespace uploader
