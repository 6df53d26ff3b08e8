#include "quillo/job/convert_job.h"

#include <gtest/gtest.h>

#include <map>

#include "quillo/job/print_job.h"
#include "test_support.h"

namespace quillo {
namespace {

using test::ReadBytes;
using test::RecordedMessages;
using test::TempDir;
using test::WriteBytes;

const std::string kReadError = "Hiba f\xE1jl olvas\xE1sakor: ";
const std::string kLogHead = "Die Zeilennummern verstehen sich in der Datei 'druck.src'\r\n\r\n";

// The files the check writes, kept in memory.
struct CheckFiles {
  std::map<std::string, std::string> written;
  CheckFileWriter Writer() {
    return [this](std::string_view name, std::string_view text) { written[std::string(name)] = text; };
  }
};

TEST(RunPrintJob, AllFilesMissingGivesFourMessagesAndTheBareGroups) {
  const struct {
    bool international;
    const char* names[4];
    const char* rtf;
  } cases[] = {
      {false,
       {"page.txt", "header.txt", "footer.txt", "print.txt"},
       "{\\header\\plain\\f0\\fs18}{\\footer\\plain\\f0\\fs18}\\plain\\f0\\fs18 }"},
      {true,
       {"page.tmp", "header.tmp", "footer.tmp", "print.txt"},
       "{\\header}{\\footer}\\plain\\f0\\fs18 }"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    RecordedMessages messages;
    JobSwitches switches;
    switches.international = c.international;
    EXPECT_EQ(RunPrintJob(switches, dir.Path()), c.rtf);
    EXPECT_EQ(ReadBytes(dir / "print.rtf"), c.rtf);
    ASSERT_EQ(messages.texts.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
      EXPECT_EQ(messages.texts[i],
                kReadError + (dir / c.names[i]).string() + "\r\nNo such file or directory");
    EXPECT_EQ(ReadBytes(dir / "druck.log"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "druck.src"));
  }
}

TEST(RunPrintJob, CleanBodyEmptiesTheLogKeepsAnOldSourceAndWritesLowerCaseNames) {
  TempDir dir;
  WriteBytes(dir / "PRINT.TXT", "[B]fine[/B]");
  WriteBytes(dir / "druck.log", "old findings");
  WriteBytes(dir / "druck.src", "old body");
  WriteBytes(dir / "PRINT.RTF", "old result");
  RecordedMessages messages;
  const std::string rtf = RunPrintJob(JobSwitches{}, dir.Path());
  EXPECT_EQ(ReadBytes(dir / "druck.log"), "");
  EXPECT_EQ(ReadBytes(dir / "druck.src"), "old body");
  EXPECT_EQ(ReadBytes(dir / "print.rtf"), rtf);
  EXPECT_EQ(ReadBytes(dir / "PRINT.RTF"), "old result");
  EXPECT_EQ(messages.texts.size(), 3u);  // page, header and footer are missing
}

TEST(RunPrintJob, InternationalJobConvertsOnlyTheBodyFromCodePage852) {
  TempDir dir;
  WriteBytes(dir / "page.tmp", "{\\rtf1 \x82");
  WriteBytes(dir / "Header.tmp", "\\trowd\\trgaph60 \x82");
  WriteBytes(dir / "FOOTER.TMP", "\x8B");
  WriteBytes(dir / "print.txt", "\x8B");
  RecordedMessages messages;
  JobSwitches switches;
  switches.international = true;
  EXPECT_EQ(
      RunPrintJob(switches, dir.Path()),
      "{\\rtf1 \x82{\\header\\trowd\\trgaph0 \x82}{\\footer\x8B}\\plain\\f0\\fs18\\pard \xF5\\par\r\n }");
  EXPECT_TRUE(messages.texts.empty());
}

TEST(ConvertJob, InternationalHeaderAndFooterPassUnchangedButForTheCellGap) {
  CheckFiles files;
  const JobTexts texts{"{\\rtf1", "\\trowd\\trgaph60 x\\trgaph600", "[B]foot\\trgaph60", ""};
  EXPECT_EQ(ConvertJob(texts, true, files.Writer()),
            "{\\rtf1{\\header\\trowd\\trgaph0 x\\trgaph00}{\\footer[B]foot\\trgaph0}\\plain\\f0\\fs18 }");
}

TEST(ConvertJob, TablesOfTheBodyKeepTheirCellGap) {
  CheckFiles files;
  const std::string table = "[TABLE]\r\n[TR][TD20]x[/TD][/TR]\r\n[/TABLE]";
  const std::string rtf = ConvertJob(JobTexts{"", table, "", table}, false, files.Writer());
  const size_t bodyStart = rtf.find("}\\plain");
  ASSERT_NE(bodyStart, std::string::npos);
  EXPECT_NE(rtf.substr(0, bodyStart).find("\\trgaph0"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.substr(0, bodyStart).find("\\trgaph60"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\trgaph60", bodyStart), std::string::npos) << rtf;
}

TEST(ConvertJob, EachTextStartsFromTheResetFormatting) {
  CheckFiles files;
  const JobTexts texts{"", "Hello", "[FS12]Foot", "Hello"};
  const std::string rtf = ConvertJob(texts, false, files.Writer());
  EXPECT_EQ(rtf.substr(0, 40), "{\\header\\plain\\f0\\fs18\\pard Hello\\par\r\n}");
  EXPECT_TRUE(rtf.ends_with("}\\plain\\f0\\fs18\\pard Hello\\par\r\n }")) << rtf;
}

TEST(ConvertJob, EmptyHeaderInANormalJobGivesTheBareGroup) {
  CheckFiles files;
  const JobTexts texts{"{\\rtf1", "", "", ""};
  EXPECT_EQ(ConvertJob(texts, false, files.Writer()),
            "{\\rtf1{\\header\\plain\\f0\\fs18}{\\footer\\plain\\f0\\fs18}\\plain\\f0\\fs18 }");
}

TEST(ConvertJob, BodyWithMarkupErrorsIsStillConvertedAndLogged) {
  CheckFiles files;
  const JobTexts texts{"", "", "", "Hello[b]"};
  EXPECT_TRUE(ConvertJob(texts, false, files.Writer()).ends_with("\\plain\\f0\\fs18\\pard Hello\\par\r\n }"));
  EXPECT_EQ(files.written["druck.log"], kLogHead + "Unbekannter Befehl ('b') in der Linie: 1\r\n");
  EXPECT_EQ(files.written["druck.src"], "Hello[b]");
}

TEST(ReplaceAll, LeftToRightWithoutOverlap) {
  EXPECT_EQ(ReplaceAll("trgaph60trgaph6060", "trgaph60", "trgaph0"), "trgaph0trgaph060");
  EXPECT_EQ(ReplaceAll("", "trgaph60", "trgaph0"), "");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

}  // namespace
}  // namespace quillo
