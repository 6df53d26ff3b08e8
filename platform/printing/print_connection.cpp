#include "platform/printing/print_connection.h"

namespace quillo::platform {

PrintConnection::PrintConnection() {
  m_Cups = LoadCups(&m_Unavailable);
  if (m_Cups == nullptr) return;
  // Read the server from the environment afresh, not from what an earlier call cached.
  m_Cups->cupsSetServer(nullptr);
  m_Server = m_Cups->cupsServer();
  m_Http = m_Cups->httpConnect2(m_Server.c_str(), m_Cups->ippPort(), nullptr, AF_UNSPEC,
                                m_Cups->cupsEncryption(), 1, kPrintServiceWaitSeconds * 1000, nullptr);
  if (m_Http != nullptr)
    m_Cups->httpSetTimeout(m_Http, kPrintServiceWaitSeconds, &PrintConnection::GiveUp, this);
}

PrintConnection::~PrintConnection() {
  if (m_Http != nullptr) m_Cups->httpClose(m_Http);
}

int PrintConnection::GiveUp(http_t* /*http*/, void* self) {
  static_cast<PrintConnection*>(self)->m_TimedOut = true;
  return 0;  // stop waiting
}

cups_dest_t* PrintConnection::NamedDestination(const std::string& name) const {
  if (m_Http == nullptr) return nullptr;
  const CupsLibrary& cups = *m_Cups;
  ipp_t* request = cups.ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                        name.c_str());
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  cups.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                    "printer-name");
  cups.ippDelete(cups.cupsDoRequest(m_Http, request, "/"));  // takes the request
  if (cups.cupsLastError() > IPP_STATUS_OK_CONFLICTING) return nullptr;
  return cups.cupsGetNamedDest(m_Http, name.c_str(), nullptr);
}

std::string PrintConnection::Failure() const {
  if (m_Cups == nullptr) return m_Unavailable;
  if (m_Http == nullptr) return "the print service cannot be reached (" + m_Server + ")";
  if (m_TimedOut) return "the print service does not answer (" + m_Server + ")";
  const char* reason = m_Cups->cupsLastErrorString();
  return reason != nullptr && *reason != '\0' ? reason : "the print service gave no reason";
}

}  // namespace quillo::platform
