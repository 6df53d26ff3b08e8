// Conversion of the Hungarian letters of DOS code page 852 into Windows-1250, the code
// page of every text inside quillo. Only the sixteen letters of ConversionTable change.
#pragma once

#include <string>
#include <string_view>

namespace quillo {

// Sixteen entries "ss-tt,": source byte ss becomes target byte tt (hexadecimal).
// Entry 13 turns code page 852's "Í" (D6) into 0xA7, the section sign, not into "Í" (CD),
// and "Ű" (EB) has no entry: job files are written with these two in mind.
inline constexpr std::string_view ConversionTable =
    "A1-ED,A3-FA,A0-E1,A2-F3,E9-DA,82-E9,94-F6,81-FC,8B-F5,90-C9,B5-C1,8A-D5,D6-A7,99-D6,9A-DC,E0-D3,";

// Replaces every byte named in ConversionTable by its target; other bytes stay.
// Each byte is mapped once, so no target byte is converted again.
void ConvertCodePage(std::string& text);

// The one-character text whose byte is the hexadecimal number written in the digits
// ("A1" gives "\xA1"). Reading stops at the first character that is no hexadecimal digit
// (none gives byte 0); a number above FF keeps its low byte. Never fails.
std::string HexToChar(std::string_view digits);

}  // namespace quillo
