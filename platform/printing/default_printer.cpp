#include "platform/printing/default_printer.h"

#include <cups/cups.h>

#include <cstdlib>
#include <memory>
#include <string_view>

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

bool PrintServiceAnswers() {
  constexpr int kConnectTimeoutMs = 5000;
  http_t* connection = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                    kConnectTimeoutMs, nullptr);
  if (connection == nullptr) return false;
  httpClose(connection);
  return true;
}

std::string WhyNoPrinter() {
  if (!PrintServiceAnswers())
    return std::string("No default printer: the print service cannot be reached (") + cupsServer() + ")";
  const std::string named = NamedInEnvironment();
  if (!named.empty()) return "No default printer: the printer \"" + named + "\" does not exist";
  return "No default printer is set up: choose one with lpoptions -d NAME or the PRINTER variable";
}

}  // namespace

DefaultPrinter FindDefaultPrinter() {
  // Read the server from the environment afresh, not from what an earlier call cached.
  cupsSetServer(nullptr);
  using Destination = std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)>;
  const Destination destination(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr),
                                [](cups_dest_t* dest) { cupsFreeDests(1, dest); });
  if (!destination) return {{}, WhyNoPrinter()};
  return {destination->name, {}};
}

bool SetUpFullPagePrinter(QPrinter& printer, const std::string& destination) {
  const QString name = QString::fromLocal8Bit(destination.c_str());
  printer.setPrinterName(name);
  printer.setOutputFormat(QPrinter::NativeFormat);
  if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName() != name) return false;
  printer.setFullPage(true);
  printer.setPageMargins(QMarginsF(0, 0, 0, 0));
  // Qt takes a queue that names no colour (a raw one) for grey only and turns red text and
  // logos grey before the printer sees them; a printer without colour greys them itself.
  printer.setColorMode(QPrinter::Color);
  printer.setDocName(QString());
  return true;
}

}  // namespace quillo::platform
