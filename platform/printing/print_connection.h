// A connection to the print service whose every wait is bounded: a scheduler that stops
// answering (a stopped process, a hung server) ends the step with a failure instead of
// holding the program for ever.
#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

#include "platform/printing/cups_library.h"

namespace quillo::platform {

// The longest the print service may keep us waiting at any one step: connecting, or for
// any part of an answer. A scheduler on this machine answers within milliseconds.
inline constexpr int kPrintServiceWaitSeconds = 10;

// A destination libcups gave, freed by the same libcups.
struct DestinationFree {
  const CupsLibrary* cups;
  void operator()(cups_dest_t* dest) const { cups->cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestinationFree>;

class PrintConnection {
 public:
  // Loads libcups and connects to the print service the environment names (CUPS_SERVER,
  // client.conf).
  PrintConnection();
  ~PrintConnection();
  PrintConnection(const PrintConnection&) = delete;
  PrintConnection& operator=(const PrintConnection&) = delete;

  // False when libcups could not be loaded: Failure() says so, and there is no connection.
  bool Available() const { return m_Cups != nullptr; }
  // libcups' functions; only while Available().
  const CupsLibrary& Cups() const { return *m_Cups; }
  // Null when it could not connect.
  http_t* Http() const { return m_Http; }
  // True once a step waited its full time without an answer.
  bool TimedOut() const { return m_TimedOut; }
  // The server as the user would name it: a socket path or a host.
  const std::string& Server() const { return m_Server; }

  // The destination of that name with its options, or null (Failure() tells why). Asks
  // the server first: libcups, not finding a name, would look further on connections of
  // its own whose waits are not ours.
  cups_dest_t* NamedDestination(const std::string& name) const;

  // Owns what NamedDestination or libcups gave.
  Destination Owned(cups_dest_t* dest) const { return Destination(dest, DestinationFree{m_Cups}); }

  // Why the last step failed, in the print service's own words where it gave them.
  std::string Failure() const;

 private:
  static int GiveUp(http_t* http, void* self);

  const CupsLibrary* m_Cups = nullptr;
  std::string m_Unavailable;  // why m_Cups is null
  std::string m_Server;
  http_t* m_Http = nullptr;
  bool m_TimedOut = false;
};

}  // namespace quillo::platform
