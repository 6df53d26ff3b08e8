#include "quillo/markup/check_markup.h"

#include <gtest/gtest.h>

#include <map>

#include "quillo/markup/markup_checker.h"

namespace quillo {
namespace {

const std::string kHead = "Die Zeilennummern verstehen sich in der Datei 'druck.src'\r\n\r\n";

// "ge\xF6ffnet" cannot be written in one literal: the escape would swallow "ff".
std::string Opened(const std::string& before, const std::string& after) {
  return before +
         "ge\xF6"
         "ffnet" +
         after;
}

struct Case {
  const char* name;
  std::string body;
  bool passed;
  std::vector<std::string> messages;  // the log lines after the head
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string Log(const std::vector<std::string>& messages) {
  if (messages.empty()) return "";
  std::string log = kHead;
  for (const std::string& message : messages) log += message + "\r\n";
  return log;
}

class CheckMarkupText_ : public testing::TestWithParam<Case> {};

TEST_P(CheckMarkupText_, LogsExactlyTheFindings) {
  const MarkupCheckResult result = CheckMarkupText(GetParam().body);
  EXPECT_EQ(result.passed, GetParam().passed);
  EXPECT_EQ(result.log, Log(GetParam().messages));
}

const std::string kNestedTable =
    "[TABLE]\r\n"                       // 1
    "[TR][TD50]\r\n"                    // 2
    "[TABLE][TR][TD20]x[/TD][/TR]\r\n"  // 3
    "[/TABLE]\r\n"                      // 4
    "[/TD][/TR]\r\n"                    // 5
    "[/TABLE]";                         // 6

INSTANTIATE_TEST_SUITE_P(
    Findings, CheckMarkupText_,
    testing::Values(
        Case{"Clean",
             "[AC][B]Results[/B]\r\n[AL]\r\n[TAB60]Name[TABR150]Time\r\n[-]First\r\nSecond[/-]\r\n[FF]",
             true,
             {}},
        Case{"Empty", "", true, {}},
        Case{"LeftOpen",
             "[B]Text",
             true,
             {"Befehl 'B' bleibt offen (Ge\xF6"
              "ffnet in der Linie: 1)"}},
        Case{"OpenedTwice",
             "a\r\n[B]\r\nb\r\nc\r\n[B]x",
             false,
             {Opened("Befehl 'B' ist doppelt ", " (Linie: 5)"),
              "Befehl 'B' bleibt offen (Ge\xF6"
              "ffnet in der Linie: 5)"}},
        Case{"ClosedNotOpen",
             "a\r\nb\r\n[/I]",
             false,
             {Opened("Befehl 'I' wird geschlossen ohne ", " zu sein (Linie: 3)")}},
        Case{"LowerCase", "a\r\nb\r\nc\r\n[b]", false, {"Unbekannter Befehl ('b') in der Linie: 4"}},
        Case{"UnknownClosing", "[/XY]", false, {"Unbekannter Befehl ('XY') in der Linie: 1"}},
        Case{"Empty brackets", "x[]y", false, {"Unbekannter Befehl ('') in der Linie: 1"}},
        Case{"PageBreakWord", "[PAGEBREAK]", false, {"Unbekannter Befehl ('PAGEBREAK') in der Linie: 1"}},
        Case{"BlockWidth", "[BW120]", true, {}},
        Case{"OnlyTheBeginningCounts", "[Bold][/B][TABLEAU][/TABLE][FI12][KEEPING][/KEEP]", true, {}},
        Case{"NestedTable",
             kNestedTable,
             false,
             {Opened("Befehl 'TABLE' ist doppelt ", " (Linie: 3)"),
              Opened("Befehl 'TR' ist doppelt ", " (Linie: 3)"),
              Opened("Befehl 'TD' ist doppelt ", " (Linie: 3)"),
              Opened("Tabellenzelle darf nicht ",
                     " werden, ohne die Tabelle zu \xF6"
                     "ffnen. (Linie: 5)"),
              Opened("Tabellenzeile darf nicht ",
                     " werden, ohne die Tabelle zu \xF6"
                     "ffnen. (Linie: 5)"),
              Opened("Befehl 'TABLE' wird geschlossen ohne ", " zu sein (Linie: 6)")}},
        Case{"CellBeforeRow",
             "[TABLE]\r\n[TD50]x[/TD]\r\n[/TABLE]",
             false,
             {Opened("Tabellenzelle darf nicht ",
                     " werden, ohne die Tabellenzeile zu \xF6"
                     "ffnen. (Linie: 2)"),
              Opened("Tabellenzelle darf nicht ",
                     " werden, ohne die Tabellenzeile zu \xF6"
                     "ffnen. (Linie: 2)")}},
        Case{"RowAfterTable",
             "[TABLE][TR][/TR][/TABLE][/TR]",
             false,
             {Opened("Tabellenzeile darf nicht ",
                     " werden, ohne die Tabelle zu \xF6"
                     "ffnen. (Linie: 1)")}},
        Case{"EndBeforeBegin",
             "a\r\nb\r\nc\r\nd\r\ne\r\na ] b [B]",
             false,
             {"Definitionsende ohne Anfang (fehlende '[') in der Linie: 6"}},
        Case{"Unclosed", "x [B", false, {"Ungeschlossene Befehlsdefinnition (fehlende ']') in der Linie: 1"}},
        Case{"UnclosedAfterOpening",
             "[B] y [I",
             false,
             {"Ungeschlossene Befehlsdefinnition (fehlende ']') in der Linie: 1",
              "Befehl 'B' bleibt offen (Ge\xF6"
              "ffnet in der Linie: 1)"}},
        Case{"StrayCloseWithoutOpen", "a ] b", true, {}},
        Case{"StrayCloseAfterCommand", "[B]a]b[/B]", true, {}},
        Case{"FinalLineEnd",
             "[B]\r\n[/B]\r\n[/I]",
             false,
             {Opened("Befehl 'I' wird geschlossen ohne ", " zu sein (Linie: 3)")}},
        Case{"OnlyCrLfCounts",
             "a\nb\rc\r\n[/U]",
             false,
             {Opened("Befehl 'U' wird geschlossen ohne ", " zu sein (Linie: 2)")}},
        Case{"OpenInOrder",
             "[KEEP][-]\r\n[U][I]",
             true,
             {"Befehl 'KEEP' bleibt offen (Ge\xF6"
              "ffnet in der Linie: 1)",
              "Befehl '-' bleibt offen (Ge\xF6"
              "ffnet in der Linie: 1)",
              "Befehl 'U' bleibt offen (Ge\xF6"
              "ffnet in der Linie: 2)",
              "Befehl 'I' bleibt offen (Ge\xF6"
              "ffnet in der Linie: 2)"}}),
    [](const testing::TestParamInfo<Case>& param) {
      std::string name = param.param.name;
      std::erase(name, ' ');
      return name;
    });

// The files the check writes, kept in memory as the job writes them to disk.
std::map<std::string, std::string> CheckedFiles(std::string_view body, bool& passed) {
  std::map<std::string, std::string> files;
  passed = CheckMarkup(
      body, [&files](std::string_view name, std::string_view text) { files[std::string(name)] = text; });
  return files;
}

TEST(CheckMarkup, CleanBodyWritesAnEmptyLogAndNoSource) {
  bool passed = false;
  const auto files = CheckedFiles("[B]fine[/B]", passed);
  EXPECT_TRUE(passed);
  EXPECT_EQ(files, (std::map<std::string, std::string>{{"druck.log", ""}}));
}

TEST(CheckMarkup, LeftOpenIsLoggedButNeedsNoSource) {
  bool passed = false;
  const auto files = CheckedFiles("[B]Text", passed);
  EXPECT_TRUE(passed);
  EXPECT_EQ(files, (std::map<std::string, std::string>{{"druck.log", kHead + "Befehl 'B' bleibt offen (Ge\xF6"
                                                                             "ffnet in der Linie: 1)\r\n"}}));
}

TEST(CheckMarkup, FindingWritesTheBodyAsSource) {
  bool passed = true;
  const std::string body = "Eredm\xE9nyek\r\n[b]\r\n";
  const auto files = CheckedFiles(body, passed);
  EXPECT_FALSE(passed);
  EXPECT_EQ(files,
            (std::map<std::string, std::string>{
                {"druck.log", kHead + "Unbekannter Befehl ('b') in der Linie: 2\r\n"}, {"druck.src", body}}));
}

TEST(MarkupChecker, AFailedLineKeepsWhatItsEarlierCommandsOpened) {
  MarkupChecker checker;
  EXPECT_FALSE(checker.CheckLine("[B] y [I"));
  ASSERT_EQ(checker.OpenCommands().size(), 1u);
  EXPECT_EQ(checker.OpenCommands()[0].Name, "B");
}

}  // namespace
}  // namespace quillo
