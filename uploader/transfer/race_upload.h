#pragma once
// Upload of the race files in the working directory to the server in one POST request. The
// server answers "ok" (any letter case); every other answer is shown to the user unchanged.
#include <string>
#include <string_view>

#include "uploader/transfer/transport.h"

namespace uploader {

// userName, password: as typed. baseUrl: the server base URL without a trailing "/". Messages go
// through Messages(). Throws uploader::Error on transport and file errors.
void UploadRace(const std::string& userName, const std::string& password, const std::string& baseUrl);
// The same with the transport's limits given.
void UploadRace(const std::string& userName, const std::string& password, const std::string& baseUrl,
                const TransportOptions& options);

// The whole answer is "ok" in any letter case; nothing around it.
bool IsUploadAccepted(std::string_view answer);

}  // namespace uploader
