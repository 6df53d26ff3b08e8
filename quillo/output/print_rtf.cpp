// Printing an RTF text on the default printer.
#include <optional>
#include <utility>

#include "platform/printing/default_printer.h"
#include "quillo/job/error.h"
#include "quillo/job/messages.h"
#include "quillo/output/device_context.h"
#include "quillo/output/ter_engine.h"
#include "quillo/output/ter_functions.h"

namespace quillo {

namespace {

constexpr std::string_view kPrintDocumentError = "Hiba a PrintDocument f\xFCggv\xE9nyben: ";

std::string DefaultPrinterName() {
  platform::DefaultPrinter printer = platform::FindDefaultPrinter();
  if (printer.name.empty()) throw PrintSystemError(printer.whyNone);
  return std::move(printer.name);
}

}  // namespace

void PrintRtf(const std::string& text) {
  const int32_t handle = ter::StrToHandle(text);
  TerPrintArgs args = MakeTerPrintArgs(handle, ter::TextLength(text));
  // The context PrintDocument creates takes this field's place before the engine sees
  // the request; asking for the default printer here is what fails when there is none.
  DefaultPrinterName();
  args.DeviceContext = 0;
  PrintDocument(args);
}

void PrintDocument(TerPrintArgs& args) {
  std::optional<PrinterDeviceContext> context;
  try {
    context.emplace(DefaultPrinterName());
    context->StartDoc();
    context->StartPage();
    args.DeviceContext = context->Number();
    ter::TerMergePrintVB(args, 0, nullptr, nullptr);
    context->EndPage();
    context->EndDoc();
  } catch (const PrintSystemError&) {
    throw;  // a print that did not happen ends the run
  } catch (const Error& error) {
    // Deleting the context below abandons a document the engine did not finish.
    std::string text(kPrintDocumentError);
    text += error.Description();
    ShowMessage(text);
  }
}

}  // namespace quillo
