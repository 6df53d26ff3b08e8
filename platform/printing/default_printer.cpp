#include "platform/printing/default_printer.h"

#include <cstdlib>
#include <string_view>

#include "platform/printing/print_connection.h"

namespace quillo::platform {

namespace {

// The destination the environment names, as libcups reads it (PRINTER "lp" means none).
std::string NamedInEnvironment() {
  for (const char* variable : {"LPDEST", "PRINTER"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    if (std::string_view(variable) == "PRINTER" && std::string_view(value) == "lp") continue;
    return value;
  }
  return {};
}

// The print service itself failed, rather than knowing no such destination.
bool ServiceFailed(const PrintConnection& connection) {
  if (connection.Http() == nullptr || connection.TimedOut()) return true;
  const ipp_status_t status = connection.Cups().cupsLastError();
  return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
}

}  // namespace

DefaultPrinter FindDefaultPrinter() {
  const PrintConnection connection;
  if (!connection.Available()) return {{}, connection.Failure()};
  if (connection.Http() == nullptr) return {{}, "No default printer: " + connection.Failure()};
  const Destination destination =
      connection.Owned(connection.Cups().cupsGetNamedDest(connection.Http(), nullptr, nullptr));
  if (destination) return {destination->name, {}};
  if (connection.TimedOut()) return {{}, "The print service does not answer (" + connection.Server() + ")"};
  if (ServiceFailed(connection)) return {{}, "No default printer: " + connection.Failure()};
  const std::string named = NamedInEnvironment();
  if (!named.empty()) return {{}, "No default printer: the printer \"" + named + "\" does not exist"};
  return {{}, "No default printer is set up: choose one with lpoptions -d NAME or the PRINTER variable"};
}

DefaultPrinter FindPrinter(const std::string& name) {
  const PrintConnection connection;
  if (connection.Http() == nullptr) return {{}, connection.Failure()};
  const Destination destination = connection.Owned(connection.NamedDestination(name));
  if (destination) return {destination->name, {}};
  if (ServiceFailed(connection)) return {{}, connection.Failure()};
  return {{}, "there is no printer " + name};
}

}  // namespace quillo::platform
