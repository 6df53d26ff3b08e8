#include "quillo/markup/check_messages.h"

namespace quillo::check_messages {

namespace {

// "geöffnet" and "öffnen"; split so that the escape "\xF6" does not take the "ff" too.
constexpr std::string_view kOpened =
    "ge\xF6"
    "ffnet";
constexpr std::string_view kToOpen =
    "\xF6"
    "ffnen";

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (const std::string_view piece : pieces) text += piece;
  return text;
}

}  // namespace

std::string EndWithoutBegin(std::int64_t line) {
  return "Definitionsende ohne Anfang (fehlende '[') in der Linie: " + std::to_string(line);
}

std::string Unclosed(std::int64_t line) {
  return "Ungeschlossene Befehlsdefinnition (fehlende ']') in der Linie: " + std::to_string(line);
}

std::string Unknown(std::string_view command, std::int64_t line) {
  return Join({"Unbekannter Befehl ('", command, "') in der Linie: ", std::to_string(line)});
}

std::string RowWithoutTable(std::int64_t line) {
  return Join({"Tabellenzeile darf nicht ", kOpened, " werden, ohne die Tabelle zu ", kToOpen,
               ". (Linie: ", std::to_string(line), ")"});
}

std::string CellWithoutTable(std::int64_t line) {
  return Join({"Tabellenzelle darf nicht ", kOpened, " werden, ohne die Tabelle zu ", kToOpen,
               ". (Linie: ", std::to_string(line), ")"});
}

std::string CellWithoutRow(std::int64_t line) {
  return Join({"Tabellenzelle darf nicht ", kOpened, " werden, ohne die Tabellenzeile zu ", kToOpen,
               ". (Linie: ", std::to_string(line), ")"});
}

std::string OpenedTwice(std::string_view name, std::int64_t line) {
  return Join({"Befehl '", name, "' ist doppelt ", kOpened, " (Linie: ", std::to_string(line), ")"});
}

std::string ClosedNotOpen(std::string_view name, std::int64_t line) {
  return Join({"Befehl '", name, "' wird geschlossen ohne ", kOpened,
               " zu sein (Linie: ", std::to_string(line), ")"});
}

std::string LeftOpen(std::string_view name, std::int64_t openedInLine) {
  return Join({"Befehl '", name, "' bleibt offen (Ge\xF6",
               "ffnet in der Linie: ", std::to_string(openedInLine), ")"});
}

}  // namespace quillo::check_messages
