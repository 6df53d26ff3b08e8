// Runs one download or upload against a race server, in the current directory, for
// transfer-bench.sh, which times it as a whole process next to curl.
//
//   transfer_bench_driver download|upload BASE_URL
#include <cstdio>
#include <string>

#include "uploader/transfer/race_download.h"
#include "uploader/transfer/race_upload.h"
#include "uploader/util/error.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: transfer_bench_driver download|upload BASE_URL\n");
    return 2;
  }
  const std::string mode = argv[1];
  const std::string baseUrl = argv[2];
  try {
    if (mode == "download")
      uploader::DownloadRace("bench", "bench", "download:1", baseUrl);
    else
      uploader::UploadRace("bench", "bench", baseUrl);
  } catch (const uploader::Error& error) {
    std::fprintf(stderr, "%d %s\n", error.Number(), error.Description().c_str());
    return 1;
  }
  return 0;
}
