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

// The plain searches the splitting must agree with.
uploader::DataSetPieces ReferenceSplit(std::string_view dataSet) {
  const std::string separator(uploader::kSeparatorLength, '*');
  uploader::DataSetPieces pieces;
  const std::size_t last = dataSet.rfind(separator);
  if (last != std::string_view::npos) pieces.covered = dataSet.substr(0, last + separator.size());
  const std::size_t first = dataSet.find(separator);
  if (first == std::string_view::npos) return pieces;
  pieces.separators = 1;
  pieces.body = dataSet.substr(0, first);
  const std::string_view rest = dataSet.substr(first + separator.size());
  const std::size_t second = rest.find(separator);
  if (second == std::string_view::npos) return pieces;
  pieces.separators = 2;
  pieces.top = rest.substr(0, second);
  pieces.checksum = rest.substr(second + separator.size(), uploader::kChecksumLength);
  return pieces;
}

bool SameView(std::string_view a, std::string_view b) { return a.data() == b.data() && a.size() == b.size(); }

void CheckSplit(std::string_view dataSet) {
  const uploader::DataSetPieces pieces = uploader::SplitDataSet(dataSet);
  const uploader::DataSetPieces reference = ReferenceSplit(dataSet);
  Require(pieces.separators == reference.separators);
  Require(pieces.covered.size() == reference.covered.size());
  if (pieces.separators == 0) return;
  Require(SameView(pieces.body, reference.body));
  if (pieces.separators == 1) return;
  Require(SameView(pieces.top, reference.top) && SameView(pieces.checksum, reference.checksum));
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
  // Unused low bits of the last group may be set, so compare bytes, not texts.
  if (const auto decoded = race_server::DecodeBase64(body))
    Require(race_server::DecodeBase64(race_server::EncodeBase64(*decoded)) == decoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckSplit(input);
  CheckDataSet(input);
  Require(IsNumberText(uploader::LeadingNumberText(input)));
  CheckUploadBody(input);
  return 0;
}
