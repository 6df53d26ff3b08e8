// race-server's own codec and protocol: the tests of the uploader rely on them as an
// independent check.
#include <gtest/gtest.h>

#include "base64.h"
#include "digest.h"
#include "protocol.h"
#include "race_store.h"
#include "support/escaped.h"
#include "users.h"

namespace race_server {
namespace {

struct Base64Case {
  std::string bytes;
  std::string text;
};
void PrintTo(const Base64Case& c, std::ostream* os) { *os << transfer_test::Escaped(c.text); }

class Base64Test : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64Test, EncodesAndDecodesRfc4648Vectors) {
  EXPECT_EQ(EncodeBase64(GetParam().bytes), GetParam().text);
  EXPECT_EQ(DecodeBase64(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Test,
                         testing::Values(Base64Case{"", ""}, Base64Case{"f", "Zg=="},
                                         Base64Case{"fo", "Zm8="}, Base64Case{"foo", "Zm9v"},
                                         Base64Case{"foob", "Zm9vYg=="}, Base64Case{"fooba", "Zm9vYmE="},
                                         Base64Case{"foobar", "Zm9vYmFy"},
                                         Base64Case{std::string("\xFF\xFE\x00", 3), "//4A"}));

TEST(Base64Test, DecodeIsStrict) {
  for (const char* text : {"Zm9", "Zm9v\r\n", "Zm=v", "Zm9v====", "Z===", "Zg*="})
    EXPECT_EQ(DecodeBase64(text), std::nullopt) << text;
}

TEST(DigestTest, Rfc1321Vectors) {
  EXPECT_EQ(Md5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(Md5Hex("message digest"), "F96B697D7CB7938D525A2F31AAF161D0");
}

const std::string kStars(100, '*');

std::string UploadText(const std::string& payload, const std::string& digest) {
  return EncodeBase64(payload + digest);
}

TEST(ParseUploadTest, SplitsPayload) {
  const std::string payload = "u\np\nv\r\n*" + kStars + "\ns" + kStars + "\nk" + kStars;
  const UploadParse parse = ParseUploadBody(UploadText(payload, Md5Hex(payload)));
  ASSERT_TRUE(parse.race.has_value()) << parse.error;
  EXPECT_EQ(parse.race->userName, "u");
  EXPECT_EQ(parse.race->password, "p");
  EXPECT_EQ(parse.race->vers, "v\r\n*");
  EXPECT_EQ(parse.race->vszam, "s");
  EXPECT_EQ(parse.race->kateg, "k");
}

struct RejectCase {
  const char* name;
  std::string body;
  std::string_view error;
};
void PrintTo(const RejectCase& c, std::ostream* os) { *os << c.name; }

class RejectUploadTest : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectUploadTest, AnswersHibaText) {
  const UploadParse parse = ParseUploadBody(GetParam().body);
  EXPECT_FALSE(parse.race.has_value());
  EXPECT_EQ(parse.error, GetParam().error);
}

const std::string kGoodPayload = "u\np\nv" + kStars + "\ns" + kStars + "\nk" + kStars;

INSTANTIATE_TEST_SUITE_P(
    Cases, RejectUploadTest,
    testing::Values(RejectCase{"NotBase64", "%%%%", kMalformedUpload},
                    RejectCase{"Empty", "", kMalformedUpload},
                    RejectCase{"WrongDigest", UploadText(kGoodPayload, Md5Hex("x")), kWrongChecksum},
                    RejectCase{"LowerCaseDigest",
                               UploadText(kGoodPayload, "d41d8cd98f00b204e9800998ecf8427e"), kWrongChecksum},
                    RejectCase{"MissingStars", UploadText("u\np\nv", Md5Hex("u\np\nv")), kMalformedUpload}));

TEST(UsersTest, AcceptsListedAccountsOnly) {
  const Users users = Users::Parse("anna\tpw 1\r\nno tab line\nbela\t\n");
  EXPECT_TRUE(users.Accepts("anna", "pw 1"));
  EXPECT_TRUE(users.Accepts("bela", ""));
  EXPECT_FALSE(users.Accepts("anna", "pw"));
  EXPECT_FALSE(users.Accepts("no tab line", ""));
}

TEST(RaceStoreTest, RaceIdentifierCannotLeaveTheFolder) {
  const RaceStore store("/");
  for (const char* raceId : {"../etc", "/etc", "", "a/b", "."})
    EXPECT_EQ(store.FindRace(raceId), std::nullopt);
}

TEST(RaceStoreTest, UploadFolderNameKeepsOnlyPlainBytes) {
  EXPECT_EQ(UploadFolderName("anna kov\xE1"
                             "cs"),
            "anna%20kov%E1cs");
  EXPECT_EQ(UploadFolderName("../x"), "%2E%2E%2Fx");
  EXPECT_EQ(UploadFolderName(""), "%");
}

}  // namespace
}  // namespace race_server
