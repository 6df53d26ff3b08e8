#include "uploader/ui/server_base_url.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/find_file.h"
#include "test_environment.h"
#include "uploader/util/error.h"

namespace uploader {
namespace {

using quillo::platform::FindFileIgnoringCase;

struct TrimCase {
  std::string fileText;
  std::string expected;
};

void PrintTo(const TrimCase& c, std::ostream* os) { *os << ::testing::PrintToString(c.fileText); }

class TrimServerBaseUrlTest : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimServerBaseUrlTest, RemovesCrLfPairsBlanksAndOneSlash) {
  EXPECT_EQ(TrimServerBaseUrl(GetParam().fileText), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, TrimServerBaseUrlTest,
                         ::testing::Values(TrimCase{"https://race.example/\r\n", "https://race.example"},
                                           TrimCase{"https://race.example//", "https://race.example/"},
                                           TrimCase{"https://race.example\n", "https://race.example\n"},
                                           TrimCase{"https://race.example\r", "https://race.example\r"},
                                           TrimCase{"  https://race.example/  \r\n", "https://race.example"},
                                           TrimCase{"https://race\r\n.example", "https://race.example"},
                                           TrimCase{"\thttps://race.example ", "\thttps://race.example"},
                                           TrimCase{"\r\r\n\n", "\r\n"}, TrimCase{"/", ""}, TrimCase{"", ""},
                                           TrimCase{"https://race.example/ /", "https://race.example/ "}));

class ServerBaseUrlTest : public testing::UploaderEnvironment {
 protected:
  void WriteWorkFile(const std::string& name, const std::string& content) {
    std::ofstream(work / name, std::ios::binary) << content;
  }
};

TEST_F(ServerBaseUrlTest, WithoutTheFileTheConfiguredUrlLosesOneTrailingSlash) {
  EXPECT_EQ(ServerBaseUrl("https://merin.example"), "https://merin.example");
  EXPECT_EQ(ServerBaseUrl("https://merin.example/"), "https://merin.example");
}

TEST_F(ServerBaseUrlTest, TheFileInTheWorkingDirectoryWins) {
  WriteWorkFile("nevezes.url", "http://127.0.0.1:8080/\r\n");
  EXPECT_EQ(ServerBaseUrl("https://merin.example"), "http://127.0.0.1:8080");
}

TEST_F(ServerBaseUrlTest, TheFileIsFoundInAnyLetterCase) {
  WriteWorkFile("NEVEZES.URL", "http://upper.example");
  EXPECT_EQ(ServerBaseUrl("https://merin.example"), "http://upper.example");
}

TEST_F(ServerBaseUrlTest, AFolderOfThatNameIsNoFile) {
  std::filesystem::create_directory(work / "nevezes.url");
  EXPECT_EQ(ServerBaseUrl("https://merin.example"), "https://merin.example");
}

TEST_F(ServerBaseUrlTest, FindFileIgnoringCasePrefersTheExactName) {
  WriteWorkFile("Nevezes.url", "a");
  WriteWorkFile("NEVEZES.URL", "b");
  EXPECT_EQ(FindFileIgnoringCase(".", "nevezes.url"), "./NEVEZES.URL");
  WriteWorkFile("nevezes.url", "c");
  EXPECT_EQ(FindFileIgnoringCase(".", "nevezes.url"), "./nevezes.url");
  EXPECT_EQ(FindFileIgnoringCase(".", "missing.url"), std::nullopt);
}

}  // namespace
}  // namespace uploader
