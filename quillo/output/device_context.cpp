#include "quillo/output/device_context.h"

#include "platform/printing/default_printer.h"
#include "quillo/job/error.h"
#include "quillo/output/ter_engine.h"

namespace quillo {

PrinterDeviceContext::PrinterDeviceContext(const std::string& deviceName)
    : m_Printer(QPrinter::HighResolution), m_Engine(m_Painter, &m_Printer) {
  if (!platform::SetUpFullPagePrinter(m_Printer, deviceName))
    throw Error(kNoDefaultPrinterError, "The printer \"" + deviceName + "\" cannot be used");
}

PrinterDeviceContext::~PrinterDeviceContext() {
  if (m_DocumentOpen) AbortDoc();
}

void PrinterDeviceContext::StartDoc() { m_DocumentOpen = true; }

void PrinterDeviceContext::EndDoc() {
  if (m_Painter.isActive()) m_Painter.end();
  m_DocumentOpen = false;
}

void PrinterDeviceContext::AbortDoc() {
  if (m_Painter.isActive()) {
    m_Printer.abort();
    m_Painter.end();
  }
  m_DocumentOpen = false;
}

}  // namespace quillo
