// Printing, preview and PDF export of an RTF text through the engine (module TerEngine).
// Errors that these procedures do not handle themselves travel up as quillo::Error.
#pragma once

#include <string>

#include "quillo/job/error.h"
#include "quillo/output/ter_records.h"

namespace quillo {

// Printer error: the print service did not print. No default printer (none set up, one
// named that does not exist), no print service or one that does not answer, a job it
// did not take.
inline constexpr int kPrinterError = 482;
inline constexpr int kNoDefaultPrinterError = kPrinterError;

// A print that did not happen for the print service's sake. PrintDocument does not handle
// it as it handles the engine's errors: it ends the run like every unhandled error.
class PrintSystemError : public Error {
 public:
  explicit PrintSystemError(const std::string& description) : Error(kPrinterError, description) {}
};

// Prints the text once on the default printer, without a dialog. Raises Error when the
// engine cannot be bound, PrintSystemError when there is no default printer or the print
// service did not take the job; an error of the engine while printing is shown as
// "Hiba a PrintDocument függvényben: ..." and PrintRtf returns normally.
void PrintRtf(const std::string& text);

// Prints a request whose text handle and length are filled in: creates a device context
// for the default printer, puts it into the request and lets the engine print every page
// into it as one print document. Shows its own errors, except PrintSystemError.
void PrintDocument(TerPrintArgs& args);

// Shows the text in the print preview window (frmPreview) and returns when the user has
// closed it. Its own failures (the engine, loading the window, no display to show it on)
// are shown as "Hiba a Preview függvényben: ..." and Preview returns; errors that the
// window's Print and PDF buttons raise (PrintRtf, SaveAsPdf) travel on as Error.
void Preview(std::string& buffer);

// The preview's engine window record, kept for the whole module: Preview fills it, the
// engine writes the window's handle into it, SaveAsPdf takes the window from it.
TerArgs& PreviewTerArgs();

// Fills PreviewTerArgs for the text and creates the engine window; returns its handle.
int32_t LoadPreviewDocument(const std::string& text);

// The PDF could not be written (the file, its folder or the disk refused it).
inline constexpr int kPdfNotWrittenError = 75;
// Written when no save dialog can be shown, in the current directory.
inline constexpr const char* kDefaultPdfFileName = "merin.pdf";

// Saves the preview's document as PDF, every page, under a name asked for with the save
// dialog (CurrentSaveFileDialog); cancelling writes nothing. Where no dialog can be shown,
// writes kDefaultPdfFileName without asking. A failed export is tried once more; what
// fails then is raised as Error (kPdfNotWrittenError when the file was not written).
void SaveAsPdf();

}  // namespace quillo
