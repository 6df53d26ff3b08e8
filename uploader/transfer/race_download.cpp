#include "uploader/transfer/race_download.h"

#include <string>
#include <vector>

#include "uploader/transfer/answer_message.h"
#include "uploader/transfer/data_set.h"
#include "uploader/transfer/race_identifier.h"
#include "uploader/transfer/transfer_messages.h"
#include "uploader/transfer/working_files.h"
#include "uploader/util/file_set.h"
#include "uploader/util/md5.h"
#include "uploader/util/message_box.h"
#include "uploader/util/utils.h"

namespace uploader {
namespace {

std::vector<HttpHeader> DownloadHeaders() {
  return {
      {"Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"},
      {"Accept-Charset", "ISO-8859-1,utf-8;q=0.7,*;q=0.7"},
      {"Cache-Control", "max-age=0"},
      {"Accept-Language", "de-at,hu;q=0.7,en;q=0.3"},
  };
}

FileToReplace WorkingFile(std::string_view name, std::string_view content) {
  return {WorkingFileForWriting(name), content};
}

// The files of one download are replaced as one set: a full disk or a failing file leaves
// the old set whole instead of a new n_teljes.txt beside an old n_csucs.txt.
void StoreDataSet(const std::string& dataSet) {
  const DataSetPieces pieces = SplitDataSet(dataSet);
  // With one separator the checksum is just as missing as with none; saying nothing would let
  // the user take stale files for fresh ones.
  if (pieces.separators < 2) {
    WriteWorkingFileSet({WorkingFile("n_teljes.txt", dataSet)});
    Messages().Show(std::string(kChecksumNotFound));
    return;
  }
  const bool checksumHolds = MD5().DigestStrToHexStr(pieces.covered) == pieces.checksum;
  if (checksumHolds || Messages().AskYesNo(std::string(kChecksumMismatch))) {
    WriteWorkingFileSet({WorkingFile("n_teljes.txt", dataSet), WorkingFile("n_torzs.txt", pieces.body),
                         WorkingFile("n_csucs.txt", pieces.top)});
  } else {
    WriteWorkingFileSet({WorkingFile("n_teljes.txt", dataSet), WorkingFile("n_csucs.txt", pieces.top)});
  }
}

std::string FetchAnswer(const std::string& userName, const std::string& password,
                        const std::string& commandLine, const std::string& baseUrl,
                        const TransportOptions& options) {
  if (const auto stream = FindWorkingFile("downloadstream.txt")) return ReadFileContent(*stream, false);
  const std::string raceId = RaceIdentifierFromWorkingDirectory(commandLine);
  const HttpRequest request{"GET", DownloadUrl(baseUrl, raceId, userName, password), DownloadHeaders(), {}};
  return SendRequest(request, options);
}

}  // namespace

std::string DownloadUrl(std::string_view baseUrl, std::string_view raceId, std::string_view userName,
                        std::string_view password) {
  std::string url(baseUrl);
  url += "/downloadrace1.php?rid=" + UrlEncode(raceId, false);
  url += "&f=" + UrlEncode(userName, false);
  url += "&j=" + UrlEncode(password, false);
  return url;
}

void StoreDownloadAnswer(std::string answer) {
  if (IsErrorText(answer)) {
    Messages().Show(AnswerMessage(answer));
    return;
  }
  const std::string_view encoded = SkipLeadingControlCharacters(answer);
  // Nothing to decode: writing would only replace good files with empty ones.
  if (encoded.empty()) {
    Messages().Show(std::string(kEmptyResponse));
    return;
  }
  const std::string dataSet = Base64Decode(encoded);
  std::string().swap(answer);
  StoreDataSet(dataSet);
}

void DownloadRace(const std::string& userName, const std::string& password, const std::string& commandLine,
                  const std::string& baseUrl) {
  DownloadRace(userName, password, commandLine, baseUrl, TransportOptions{});
}

void DownloadRace(const std::string& userName, const std::string& password, const std::string& commandLine,
                  const std::string& baseUrl, const TransportOptions& options) {
  StoreDownloadAnswer(FetchAnswer(userName, password, commandLine, baseUrl, options));
}

}  // namespace uploader
