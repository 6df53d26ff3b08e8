#pragma once
// Download of one race's data set into the working directory: "n_teljes.txt" (the whole set),
// "n_torzs.txt" (the body, once its checksum holds or the user accepts it) and "n_csucs.txt"
// (the top), replaced as one set: when one of them cannot be written, none is replaced. A
// "downloadstream.txt" in the working directory stands in for the server's answer.
#include <string>
#include <string_view>

#include "uploader/transfer/transport.h"

namespace uploader {

// userName, password: as typed. commandLine: the program's arguments joined by blanks.
// baseUrl: the server base URL without a trailing "/". Messages and the checksum question go
// through Messages(). Throws uploader::Error on transport and file errors.
void DownloadRace(const std::string& userName, const std::string& password, const std::string& commandLine,
                  const std::string& baseUrl);
// The same with the transport's limits given.
void DownloadRace(const std::string& userName, const std::string& password, const std::string& commandLine,
                  const std::string& baseUrl, const TransportOptions& options);

// The request URL; identifier, user name and password percent-encoded as query values.
std::string DownloadUrl(std::string_view baseUrl, std::string_view raceId, std::string_view userName,
                        std::string_view password);

// Steps after the answer has arrived: error text, decoding, checksum, files.
void StoreDownloadAnswer(std::string answer);

}  // namespace uploader
