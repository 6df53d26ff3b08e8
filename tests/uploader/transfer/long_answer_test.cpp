// An answer too long for a message box: only its beginning is shown, with a note that it was
// cut. A box used to lay out a 50 MB "Hiba:" answer whole, for minutes and gigabytes.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "support/loopback_server_test.h"
#include "uploader/transfer/answer_message.h"
#include "uploader/transfer/race_download.h"
#include "uploader/transfer/race_upload.h"

namespace uploader {
namespace {

using namespace transfer_test;

std::string Note(std::size_t whole, std::size_t shown) {
  return "\r\n\r\nA v\xE1lasz t\xFAl hossz\xFA (" + std::to_string(whole) + " b\xE1jt), csak az els\xF5 " +
         std::to_string(shown) + " karaktere l\xE1that\xF3.";
}

// The first count lines of text, without the line end of the last.
std::string FirstLines(const std::string& text, int count) {
  std::size_t end = 0;
  for (int line = 0; line < count; ++line) end = text.find("\r\n", end) + 2;
  return text.substr(0, end - 2);
}

enum class Transfer { Download, Upload };

class LongAnswerTest : public LoopbackServerTest, public testing::WithParamInterface<Transfer> {};

// race-server's long-error answers "Hiba: " and 50 MB of numbered lines.
TEST_P(LongAnswerTest, ShowsTheFirstTwentyFiveLinesAndSaysItWasCut) {
  const RaceServerProcess server = RaceServer({"--misbehave", "long-error"});
  const auto sent = httplib::Client("127.0.0.1", server.Port()).Get("/downloadrace1.php?rid=42");
  ASSERT_TRUE(sent);
  const std::string& answer = sent->body;
  ASSERT_EQ(answer.size(), 50u * 1024 * 1024);
  WriteBytes("n_torzs.txt", "old\r\n");
  WriteBytes("N_VERS.TXT", "v");
  WriteBytes("N_VSZAM.TXT", "s");
  WriteBytes("N_KATEG.TXT", "k");

  if (GetParam() == Transfer::Download)
    DownloadRace(kUser, kPassword, "download:42", server.BaseUrl());
  else
    UploadRace(kUser, kPassword, server.BaseUrl());

  const std::string shown = FirstLines(answer, 25);
  ASSERT_EQ(messages_.shown.size(), 1u);
  EXPECT_EQ(messages_.shown[0], shown + Note(answer.size(), shown.size()));
  EXPECT_TRUE(shown.starts_with("Hiba: 00000001. sor: ")) << shown.substr(0, 40);
  EXPECT_EQ(ReadBytes("n_torzs.txt"), "old\r\n");
  EXPECT_FALSE(std::filesystem::exists("n_teljes.txt"));
}

INSTANTIATE_TEST_SUITE_P(Transfers, LongAnswerTest, testing::Values(Transfer::Download, Transfer::Upload),
                         [](const testing::TestParamInfo<Transfer>& test) {
                           return test.param == Transfer::Download ? "Download" : "Upload";
                         });

struct CutCase {
  const char* name;
  std::string answer;
  std::size_t shown;  // characters of the answer shown; its whole length: not cut
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

std::string Lines(int count, const char* end) {
  std::string text;
  for (int line = 0; line < count; ++line) text += std::string("Hiba sor") + end;
  return text;
}

class AnswerMessageTest : public testing::TestWithParam<CutCase> {};

TEST_P(AnswerMessageTest, CutsAtTheLimitsOnly) {
  const CutCase& c = GetParam();
  const std::string message = AnswerMessage(c.answer);
  if (c.shown == c.answer.size()) {
    EXPECT_EQ(message, c.answer);
  } else {
    EXPECT_EQ(message, c.answer.substr(0, c.shown) + Note(c.answer.size(), c.shown));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, AnswerMessageTest,
    testing::Values(CutCase{"Short", "Hiba: hib\xE1s jelsz\xF3", 18},
                    CutCase{"TwoThousandCharacters", "Hiba: " + std::string(1994, 'x'), 2000},
                    CutCase{"OneMore", "Hiba: " + std::string(1995, 'x'), 2000},
                    CutCase{"TwentyFiveLines", Lines(25, "\r\n"), 25 * 10},
                    CutCase{"TwentySixLines", Lines(26, "\r\n"), 25 * 10 - 2},
                    CutCase{"LoneLineFeeds", Lines(40, "\n"), 25 * 9 - 1},
                    CutCase{"LoneReturns", Lines(40, "\r"), 25 * 9 - 1},
                    CutCase{"CutInsideALineEnd", "Hiba: " + std::string(1993, 'x') + "\r\nmore", 1999}),
    [](const testing::TestParamInfo<CutCase>& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace uploader
