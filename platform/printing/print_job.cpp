#include "platform/printing/print_job.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/printing/print_connection.h"

namespace quillo::platform {

namespace {

struct RequestFree {
  const CupsLibrary* cups;
  void operator()(ipp_t* request) const { cups->ippDelete(request); }
};
using Request = std::unique_ptr<ipp_t, RequestFree>;

// Options the document decides itself: a queue or user default of portrait would turn a
// landscape page, and a queue that names no colour (a raw one) has grey as its default
// only for want of knowing better; a printer without colour greys the pages itself.
bool Overridden(const CupsLibrary& cups, const char* option, const cups_dest_t& dest) {
  if (std::strcmp(option, "orientation-requested") == 0 || std::strcmp(option, "landscape") == 0) return true;
  if (std::strcmp(option, "print-color-mode") != 0) return false;
  const char* type = cups.cupsGetOption("printer-type", dest.num_options, dest.options);
  return type == nullptr || (std::strtoul(type, nullptr, 10) & CUPS_PRINTER_COLOR) == 0;
}

Request PrintJobRequest(const CupsLibrary& cups, const cups_dest_t& dest) {
  Request request(cups.ippNewRequest(IPP_OP_PRINT_JOB), RequestFree{&cups});
  char uri[HTTP_MAX_URI];
  cups.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                        dest.name);
  cups.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  cups.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                    cups.cupsUser());
  cups.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, "");
  cups.ippAddString(request.get(), IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr,
                    "application/pdf");
  cups_option_t* options = nullptr;
  int count = 0;
  for (int i = 0; i < dest.num_options; ++i) {
    if (!Overridden(cups, dest.options[i].name, dest))
      count = cups.cupsAddOption(dest.options[i].name, dest.options[i].value, count, &options);
  }
  cups.cupsEncodeOptions2(request.get(), count, options, IPP_TAG_OPERATION);
  cups.cupsEncodeOptions2(request.get(), count, options, IPP_TAG_JOB);
  cups.cupsFreeOptions(count, options);
  return request;
}

}  // namespace

PrintOutcome PrintPdf(const std::string& destination, std::string_view pdf) {
  const PrintConnection connection;
  if (connection.Http() == nullptr) return {false, connection.Failure()};
  const CupsLibrary& cups = connection.Cups();
  http_t* http = connection.Http();
  const Destination dest = connection.Owned(connection.NamedDestination(destination));
  if (!dest) return {false, connection.Failure()};

  Request request = PrintJobRequest(cups, *dest);
  const std::string resource = "/printers/" + std::string(dest->name);
  http_status_t status =
      cups.cupsSendRequest(http, request.get(), resource.c_str(), cups.ippLength(request.get()) + pdf.size());
  constexpr std::size_t kChunk = 64 * 1024;
  for (std::size_t sent = 0; status == HTTP_STATUS_CONTINUE && sent < pdf.size(); sent += kChunk) {
    const std::size_t n = std::min(kChunk, pdf.size() - sent);
    status = cups.cupsWriteRequestData(http, pdf.data() + sent, n);
  }
  // The answer is read even after a failed send: it may carry the service's reason.
  const Request response(status == HTTP_STATUS_CONTINUE || status == HTTP_STATUS_OK
                             ? cups.cupsGetResponse(http, resource.c_str())
                             : nullptr,
                         RequestFree{&cups});
  if (response && cups.cupsLastError() <= IPP_STATUS_OK_CONFLICTING) return {true, {}};
  // Stopped after the whole request reached its socket, the scheduler will read it when it
  // goes on: say so rather than have the user print it twice.
  if (connection.TimedOut() && status == HTTP_STATUS_CONTINUE)
    return {false, connection.Failure() + "; it has the whole document and may still print it"};
  return {false, connection.Failure()};
}

}  // namespace quillo::platform
