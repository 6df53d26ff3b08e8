// libcups, loaded the first time something is printed. Linked, it and the 18 libraries it
// pulls in would be mapped and relocated at the start of every run, printing or not, and
// that is most of the start-up of a short quillo-render run.
#pragma once

#include <cups/cups.h>

#include <string>

namespace quillo::platform {

// Every libcups function the printing code calls.
#define QUILLO_CUPS_FUNCTIONS(X) \
  X(cupsAddOption)               \
  X(cupsDoRequest)               \
  X(cupsEncodeOptions2)          \
  X(cupsEncryption)              \
  X(cupsFreeDests)               \
  X(cupsFreeOptions)             \
  X(cupsGetNamedDest)            \
  X(cupsGetOption)               \
  X(cupsGetResponse)             \
  X(cupsLastError)               \
  X(cupsLastErrorString)         \
  X(cupsSendRequest)             \
  X(cupsServer)                  \
  X(cupsSetServer)               \
  X(cupsUser)                    \
  X(cupsWriteRequestData)        \
  X(httpAssembleURIf)            \
  X(httpClose)                   \
  X(httpConnect2)                \
  X(httpSetTimeout)              \
  X(ippAddString)                \
  X(ippDelete)                   \
  X(ippLength)                   \
  X(ippNewRequest)               \
  X(ippPort)

// The functions under their own names, each typed as libcups' header declares it.
struct CupsLibrary {
#define QUILLO_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
  QUILLO_CUPS_FUNCTIONS(QUILLO_CUPS_MEMBER)
#undef QUILLO_CUPS_MEMBER
};

// The name it is loaded by: the soname of the libcups2 package.
inline constexpr const char* kCupsLibraryName = "libcups.so.2";

// libcups, loaded at the first call and kept for the rest of the run; null when it cannot be
// loaded, *whyNot then saying so: "printing is not available: libcups.so.2: …".
const CupsLibrary* LoadCups(std::string* whyNot);

}  // namespace quillo::platform
