#include "uploader/transfer/upload_body.h"

#include <algorithm>
#include <optional>

#include "uploader/transfer/transfer_messages.h"
#include "uploader/transfer/working_files.h"
#include "uploader/util/file_set.h"
#include "uploader/util/md5.h"
#include "uploader/util/message_box.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

constexpr char kEndOfFile = 26;

// A file the upload requires; its absence surfaces as the read error of its usual name.
std::string ReadRaceFile(std::string_view name) {
  return ReadFileContent(FindWorkingFile(name).value_or(std::string(name)), false);
}

}  // namespace

std::string BuildPayload(std::string_view userName, std::string_view password, std::string_view vers,
                         std::string_view vszam, std::string_view kateg) {
  const std::string stars(kStarRunLength, '*');
  std::string payload;
  payload.reserve(userName.size() + password.size() + vers.size() + vszam.size() + kateg.size() +
                  3 * kStarRunLength + 4);
  payload.append(userName).append(1, '\n').append(password).append(1, '\n');
  payload.append(vers).append(stars).append(1, '\n');
  payload.append(vszam).append(stars).append(1, '\n');
  payload.append(kateg).append(stars);
  std::erase(payload, kEndOfFile);
  return payload;
}

std::string BuildUploadBody(const std::string& userName, const std::string& password) {
  const std::optional<std::string> versPath = FindWorkingFile("N_VERS.TXT");
  if (!versPath) {
    Messages().Show(std::string(kMissingVersFile));
    return std::string();
  }
  std::string payload;
  {
    const std::string vers = ReadFileContent(*versPath, false);
    const std::string vszam = ReadRaceFile("N_VSZAM.TXT");
    const std::string kateg = ReadRaceFile("N_KATEG.TXT");
    payload = BuildPayload(userName, password, vers, vszam, kateg);
  }
  const std::string checksum = MD5().DigestStrToHexStr(payload);
  // md5base.txt holds the password in clear: for its owner's eyes only. The two side files
  // go together, so md5.txt is always the checksum of the md5base.txt beside it.
  WriteWorkingFileSet({{WorkingFileForWriting("md5base.txt"), payload, FileAccess::OwnerOnly},
                       {WorkingFileForWriting("md5.txt"), checksum}});
  payload += checksum;
  return Base64Encode(payload);
}

}  // namespace uploader
