// Untrusted bytes from the network through the pure steps of both ends: the client's reading
// of a download answer and of "engszam.txt", and the server's reading of an upload body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base64.h"
#include "protocol.h"
#include "uploader/transfer/data_set.h"
#include "uploader/transfer/race_identifier.h"
#include "uploader/util/utils.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool IsNumberText(std::string_view text) {
  if (!text.empty() && text[0] == '-') text.remove_prefix(1);
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  if (whole.empty() || whole.find_first_not_of("0123456789") != std::string_view::npos) return false;
  if (point == std::string_view::npos) return true;
  const std::string_view fraction = text.substr(point + 1);
  return !fraction.empty() && fraction.find_first_not_of("0123456789") == std::string_view::npos;
}

void CheckDataSet(std::string_view answer) {
  if (uploader::IsErrorText(answer)) return;
  const std::string dataSet = uploader::Base64Decode(uploader::SkipLeadingControlCharacters(answer));
  const uploader::DataSetPieces pieces = uploader::SplitDataSet(dataSet);
  Require(pieces.separators <= 2);
  Require(pieces.checksum.size() <= uploader::kChecksumLength);
  if (pieces.separators == 0) return;
  Require(pieces.body.size() + uploader::kSeparatorLength <= pieces.covered.size());
  Require(pieces.covered.size() <= dataSet.size());
}

void CheckUploadBody(std::string_view body) {
  const race_server::UploadParse parse = race_server::ParseUploadBody(body);
  Require(parse.race.has_value() != !parse.error.empty());
  if (const auto decoded = race_server::DecodeBase64(body))
    Require(race_server::EncodeBase64(*decoded) == body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckDataSet(input);
  Require(IsNumberText(uploader::LeadingNumberText(input)));
  CheckUploadBody(input);
  return 0;
}
