#include "protocol.h"

#include "base64.h"
#include "digest.h"

namespace race_server {
namespace {

constexpr std::size_t kDigestLength = 32;

// Splits text at the first occurrence of mark; false when mark does not occur.
bool SplitAt(std::string_view& text, std::string_view mark, std::string& before) {
  const std::size_t at = text.find(mark);
  if (at == std::string_view::npos) return false;
  before.assign(text.substr(0, at));
  text.remove_prefix(at + mark.size());
  return true;
}

std::optional<UploadedRace> ParsePayload(std::string_view payload) {
  const std::string stars(100, '*');
  const std::string starsLine = stars + "\n";
  UploadedRace race;
  if (!SplitAt(payload, "\n", race.userName) || !SplitAt(payload, "\n", race.password) ||
      !SplitAt(payload, starsLine, race.vers) || !SplitAt(payload, starsLine, race.vszam))
    return std::nullopt;
  if (payload.size() < stars.size() || payload.substr(payload.size() - stars.size()) != stars)
    return std::nullopt;
  race.kateg.assign(payload.substr(0, payload.size() - stars.size()));
  return race;
}

}  // namespace

std::string DataSetAnswer(std::string_view body, std::string_view top, bool wrongChecksum) {
  const std::string separator(80, '*');
  std::string dataSet;
  dataSet.reserve(body.size() + top.size() + 2 * separator.size() + kDigestLength);
  dataSet.append(body).append(separator).append(top).append(separator);
  std::string digest = Md5Hex(dataSet);
  if (wrongChecksum) digest[0] = digest[0] == '0' ? '1' : '0';
  dataSet += digest;
  return EncodeBase64(dataSet);
}

UploadParse ParseUploadBody(std::string_view requestBody) {
  const std::optional<std::string> decoded = DecodeBase64(requestBody);
  if (!decoded || decoded->size() < kDigestLength) return {std::nullopt, std::string(kMalformedUpload)};
  const std::string_view text(*decoded);
  const std::string_view payload = text.substr(0, text.size() - kDigestLength);
  if (Md5Hex(payload) != text.substr(payload.size())) return {std::nullopt, std::string(kWrongChecksum)};
  std::optional<UploadedRace> race = ParsePayload(payload);
  if (!race) return {std::nullopt, std::string(kMalformedUpload)};
  return {std::move(race), std::string()};
}

}  // namespace race_server
