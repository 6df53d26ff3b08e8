// Splits RTF text into groups, control words, control symbols and text bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillo::engine {

enum class TokenKind { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Text, Binary };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string_view word;  // name of a control word, or the bytes of a text or binary token
  bool hasParam = false;
  int32_t param = 0;       // saturated to the 32-bit range
  char symbol = 0;         // character of a control symbol
  unsigned char byte = 0;  // value of a \'hh escape
};

// Reads one RTF text front to back. Text tokens never contain CR or LF (RTF ignores
// them); the N bytes after a \binN come as one binary token (fewer when the text ends
// first). Malformed escapes degrade to text, never fail.
class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}
  Token next();

 private:
  Token controlWord();
  Token controlSymbol();
  Token text();

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t binary_ = 0;  // bytes of a \bin still to hand over
};

}  // namespace quillo::engine
