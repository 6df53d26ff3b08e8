#include "quillo/output/device_context.h"

#include <utility>

#include "platform/printing/default_printer.h"
#include "platform/printing/print_job.h"
#include "quillo/output/ter_engine.h"

namespace quillo {

namespace {

std::string CheckedDestination(const std::string& deviceName) {
  platform::DefaultPrinter found = platform::FindPrinter(deviceName);
  if (found.name.empty())
    throw PrintSystemError("The printer \"" + deviceName + "\" cannot be used: " + found.whyNone);
  return std::move(found.name);
}

}  // namespace

PrinterDeviceContext::PrinterDeviceContext(const std::string& deviceName)
    : m_Destination(CheckedDestination(deviceName)), m_Engine(m_Pdf) {}

PrinterDeviceContext::~PrinterDeviceContext() {
  if (m_DocumentOpen) AbortDoc();
}

void PrinterDeviceContext::StartDoc() {
  m_Pdf.clear();
  m_DocumentOpen = true;
}

void PrinterDeviceContext::EndDoc() {
  m_DocumentOpen = false;
  // An engine that printed nothing leaves nothing to send.
  if (m_Pdf.empty()) return;
  const std::string pdf = std::exchange(m_Pdf, {});
  const platform::PrintOutcome outcome = platform::PrintPdf(m_Destination, pdf);
  if (!outcome.printed)
    throw PrintSystemError("Printing on \"" + m_Destination + "\" failed: " + outcome.whyNot);
}

void PrinterDeviceContext::AbortDoc() {
  m_Pdf.clear();
  m_DocumentOpen = false;
}

}  // namespace quillo
