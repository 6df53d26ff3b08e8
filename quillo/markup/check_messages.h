// The German texts of the markup check (Windows-1250), each without its CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillo::check_messages {

std::string EndWithoutBegin(std::int64_t line);
std::string Unclosed(std::int64_t line);
std::string Unknown(std::string_view command, std::int64_t line);
std::string RowWithoutTable(std::int64_t line);
std::string CellWithoutTable(std::int64_t line);
std::string CellWithoutRow(std::int64_t line);
std::string OpenedTwice(std::string_view name, std::int64_t line);
std::string ClosedNotOpen(std::string_view name, std::int64_t line);
std::string LeftOpen(std::string_view name, std::int64_t openedInLine);

}  // namespace quillo::check_messages
