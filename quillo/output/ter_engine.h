// Printing, preview and PDF export of an RTF text through the engine (module TerEngine).
// Errors that these procedures do not handle themselves travel up as quillo::Error.
#pragma once

#include <string>

#include "quillo/output/ter_records.h"

namespace quillo {

// No default printer: none set up, one named that does not exist, or no print service.
inline constexpr int kNoDefaultPrinterError = 482;

// Prints the text once on the default printer, without a dialog. Raises Error when the
// engine cannot be bound or no default printer is set up; an error while printing is
// shown as "Hiba a PrintDocument függvényben: ..." and PrintRtf returns normally.
void PrintRtf(const std::string& text);

// Prints a request whose text handle and length are filled in: creates a device context
// for the default printer, puts it into the request and lets the engine print every page
// into it as one print document. Shows its own errors.
void PrintDocument(TerPrintArgs& args);

}  // namespace quillo
