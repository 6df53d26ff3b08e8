// Symbol fonts (\fcharset2) have no free equivalent: their letters are mapped to the
// Unicode characters they show, which a fallback font then draws.
#pragma once

#include <string_view>

namespace quillo::engine {

enum class SymbolFont { None, Wingdings, Symbol, OtherSymbol };

// Which symbol mapping a font with charset 2 and this family name uses.
SymbolFont symbolFontFor(std::string_view familyName);

// The Unicode character a byte of a symbol font stands for.
char32_t decodeSymbolByte(SymbolFont font, unsigned char byte);

}  // namespace quillo::engine
