/*
 * Turns RTF text into a stream of tokens, one per call to next, with no lookahead beyond a few
 * bytes. next dispatches on the current byte to controlWord, controlSymbol or text. Each of these
 * advances pos_ past what it consumed. The only state kept between calls is pos_ and binary_,
 * which a \binN word sets so that the following call returns the raw bytes whole.
 */
#include "rtf/tokenizer.h"

#include <algorithm>
#include <limits>

namespace quillo::engine {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A control word is cut after this many letters. Any remaining letters are then returned by the
// next call as a text token.
constexpr std::size_t kMaxWordLength = 32;

Token make(TokenKind kind) {
  Token token;
  token.kind = kind;
  return token;
}

}  // namespace

Token Tokenizer::next() {
  // A pending \bin payload is returned before anything else, so braces or backslashes inside it
  // are not interpreted. binary_ never exceeds the bytes left in the text, so substr stays in
  // range.
  if (binary_ > 0) {
    Token token = make(TokenKind::Binary);
    token.word = text_.substr(pos_, binary_);
    pos_ += binary_;
    binary_ = 0;
    return token;
  }
  while (pos_ < text_.size() && (text_[pos_] == '\r' || text_[pos_] == '\n')) ++pos_;
  // A default Token has kind End, which is what the reader's loop stops on.
  if (pos_ >= text_.size()) return {};
  const char c = text_[pos_];
  if (c == '{') {
    ++pos_;
    return make(TokenKind::GroupOpen);
  }
  if (c == '}') {
    ++pos_;
    return make(TokenKind::GroupClose);
  }
  if (c == '\\') {
    // A backslash followed by a letter starts a control word. Anything else, including a backslash
    // as the last byte, goes to controlSymbol.
    if (pos_ + 1 < text_.size() && isLetter(text_[pos_ + 1])) return controlWord();
    return controlSymbol();
  }
  return text();
}

Token Tokenizer::controlWord() {
  Token token = make(TokenKind::ControlWord);
  const std::size_t start = ++pos_;
  while (pos_ < text_.size() && isLetter(text_[pos_]) && pos_ - start < kMaxWordLength) ++pos_;
  token.word = text_.substr(start, pos_ - start);
  bool negative = false;
  // A minus sign counts only when a digit follows it. In "\li-x" the minus is left in place for
  // the next text token.
  if (pos_ + 1 < text_.size() && text_[pos_] == '-' && isDigit(text_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  int64_t value = 0;
  while (pos_ < text_.size() && isDigit(text_[pos_])) {
    token.hasParam = true;
    if (value < std::numeric_limits<int32_t>::max()) value = value * 10 + (text_[pos_] - '0');
    ++pos_;
  }
  if (negative) value = -value;
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  token.param = static_cast<int32_t>(value < lo ? lo : value > hi ? hi : value);
  // A single space after a control word is its delimiter and is dropped. A second space stays in
  // the text.
  if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  // Only \bin with a positive parameter arms binary_. "\bin" alone or "\bin0" reads no payload.
  if (token.word == "bin" && token.hasParam && token.param > 0) {
    binary_ = std::min(static_cast<std::size_t>(token.param), text_.size() - pos_);
  }
  return token;
}

// pos_ still points at the backslash on entry, so it is stepped past before the symbol is read.
Token Tokenizer::controlSymbol() {
  ++pos_;
  if (pos_ >= text_.size()) return {};
  const char c = text_[pos_++];
  if (c == '\'') {
    // "\'" needs two hex digits. With one digit, none, or the text ending, it comes back as
    // control symbol '\'' and the following bytes stay in the text.
    if (pos_ + 1 < text_.size()) {
      const int high = hexValue(text_[pos_]);
      const int low = hexValue(text_[pos_ + 1]);
      if (high >= 0 && low >= 0) {
        pos_ += 2;
        Token token = make(TokenKind::HexByte);
        token.byte = static_cast<unsigned char>(high * 16 + low);
        return token;
      }
    }
    Token token = make(TokenKind::ControlSymbol);
    token.symbol = '\'';
    return token;
  }
  // A backslash followed by a line break is read as a \par word with no parameter.
  if (c == '\r' || c == '\n') {
    Token token = make(TokenKind::ControlWord);
    token.word = "par";
    return token;
  }
  Token token = make(TokenKind::ControlSymbol);
  token.symbol = c;
  return token;
}

// A text token runs until the next backslash, brace or line break. It can be empty only if next
// never reaches here on those bytes.
Token Tokenizer::text() {
  const std::size_t start = pos_;
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n') break;
    ++pos_;
  }
  Token token = make(TokenKind::Text);
  token.word = text_.substr(start, pos_ - start);
  return token;
}

}  // namespace quillo::engine
