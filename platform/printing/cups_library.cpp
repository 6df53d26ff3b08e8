#include "platform/printing/cups_library.h"

#include <dlfcn.h>

namespace quillo::platform {

namespace {

struct Loaded {
  CupsLibrary functions;
  std::string whyNot;  // empty once every function is there
};

Loaded Load() {
  Loaded loaded;
  // Never closed: libcups keeps per-thread state and exit handlers of its own.
  void* library = dlopen(kCupsLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    loaded.whyNot = std::string("printing is not available: ") +
                    (reason != nullptr ? reason : std::string(kCupsLibraryName) + " cannot be loaded");
    return loaded;
  }
#define QUILLO_CUPS_RESOLVE(name)                                                     \
  loaded.functions.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  if (loaded.functions.name == nullptr && loaded.whyNot.empty())                      \
    loaded.whyNot = std::string("printing is not available: ") + kCupsLibraryName + " lacks " #name;
  QUILLO_CUPS_FUNCTIONS(QUILLO_CUPS_RESOLVE)
#undef QUILLO_CUPS_RESOLVE
  return loaded;
}

}  // namespace

const CupsLibrary* LoadCups(std::string* whyNot) {
  static const Loaded loaded = Load();  // once, and thread-safe
  if (loaded.whyNot.empty()) return &loaded.functions;
  if (whyNot != nullptr) *whyNot = loaded.whyNot;
  return nullptr;
}

}  // namespace quillo::platform
