// A hand-edited settings file of any content loads, reads as the window reads it, and is
// written back without a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "uploader/ui/settings_store.h"
#include "uploader/util/error.h"

namespace {

std::string ScratchFile() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("uploader-settings-fuzz-" + std::to_string(::getpid()) + ".conf"))
                                      .string();
  return path;
}

void ReadAsTheWindowDoes(const uploader::SettingsStore& store) {
  for (const char* key : {"UserName", "PW", "Proxy", "Port", "ProxyUser", "ScrambleKey", "ServerBaseUrl"})
    static_cast<void>(store.GetString(key));
  for (const char* key : {"UseProxy", "ProxyAuth", "RememberProxyPW"})
    static_cast<void>(store.GetInt(key, 0));
  static_cast<void>(store.GetBytes("ProxyPW"));
  static_cast<void>(store.GetPath("DevelopmentDirectory", "/"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = ScratchFile();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  {
    uploader::SettingsStore store(path);
    ReadAsTheWindowDoes(store);
    store.SetString("UserName", "anna");
    store.SetBytes("ProxyPW", std::string("\0\x01", 2));
    try {
      store.Flush();
    } catch (const uploader::Error&) {
    }
    ReadAsTheWindowDoes(store);
  }
  std::filesystem::remove(path);
  return 0;
}
