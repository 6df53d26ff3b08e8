// The printer a print goes to: the one `lp` would use.
#pragma once

#include <QPrinter>
#include <string>

namespace quillo::platform {

// The default print destination, or why there is none.
struct DefaultPrinter {
  std::string name;     // empty when there is none
  std::string whyNone;  // a description a user can act on
};

// LPDEST or PRINTER from the environment, then the user's lpoptions default, then the
// print server's default. A destination named that does not exist, or a print service
// that cannot be reached, counts as none.
DefaultPrinter FindDefaultPrinter();

// Sets a printer up for pages that are laid out to the edge of the paper: the named
// destination, no margins, no scaling, fonts embedded, and no document name of ours.
// False when the print service knows no such destination (Qt would quietly print into
// a file instead).
bool SetUpFullPagePrinter(QPrinter& printer, const std::string& destination);

}  // namespace quillo::platform
