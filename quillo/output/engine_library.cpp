#include "quillo/output/engine_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

#include "quillo/job/error.h"

namespace quillo {

namespace {

std::string LoaderError(const char* fallback) {
  const char* text = dlerror();
  return text != nullptr ? text : fallback;
}

void* OpenLibrary() {
  const char* chosen = std::getenv(kEngineLibraryVariable);
  const char* file = chosen != nullptr && *chosen != '\0' ? chosen : kEngineLibraryName;
  void* library = dlopen(file, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw Error(kEngineLibraryError, LoaderError(file));
  return library;
}

}  // namespace

void* EngineFunction(const char* name) {
  // A failed load is tried again at the next call, as the binding would on Windows.
  static std::mutex mutex;
  static void* library = nullptr;
  std::lock_guard lock(mutex);
  if (library == nullptr) library = OpenLibrary();
  dlerror();
  void* function = dlsym(library, name);
  if (function == nullptr) throw Error(kEngineFunctionError, LoaderError(name));
  return function;
}

}  // namespace quillo
