#include "uploader/transfer/race_upload.h"

#include "uploader/transfer/answer_message.h"
#include "uploader/transfer/upload_body.h"
#include "uploader/util/message_box.h"

namespace uploader {

bool IsUploadAccepted(std::string_view answer) {
  return answer.size() == 2 && (answer[0] == 'o' || answer[0] == 'O') &&
         (answer[1] == 'k' || answer[1] == 'K');
}

void UploadRace(const std::string& userName, const std::string& password, const std::string& baseUrl) {
  UploadRace(userName, password, baseUrl, TransportOptions{});
}

void UploadRace(const std::string& userName, const std::string& password, const std::string& baseUrl,
                const TransportOptions& options) {
  const std::string body = BuildUploadBody(userName, password);
  if (body.empty()) return;
  const HttpRequest request{"POST", baseUrl + "/loadrace.php", {{"content-type", "text/xml"}}, body};
  const std::string answer = SendRequest(request, options);
  if (!IsUploadAccepted(answer)) Messages().Show(AnswerMessage(answer));
}

}  // namespace uploader
