// The printer a print goes to: the one `lp` would use, or one named.
#pragma once

#include <string>

namespace quillo::platform {

// A print destination, or why there is none.
struct DefaultPrinter {
  std::string name;     // empty when there is none
  std::string whyNone;  // a description a user can act on
};

// LPDEST or PRINTER from the environment, then the user's lpoptions default, then the
// print server's default. A destination named that does not exist, a print service that
// cannot be reached or does not answer, count as none, each with its own reason.
DefaultPrinter FindDefaultPrinter();

// The destination of that name as the print service knows it; whyNone says "there is no
// printer NAME" or what kept the print service from telling.
DefaultPrinter FindPrinter(const std::string& name);

}  // namespace quillo::platform
