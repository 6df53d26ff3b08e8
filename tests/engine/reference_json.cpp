#include "reference_json.h"

#include <stdexcept>

#include "test_support.h"

namespace quillo::engine::test {
namespace {

// Just enough JSON for the reference file: objects, arrays, strings and integers.
class Parser {
 public:
  explicit Parser(std::string text) : text_(std::move(text)) {}

  std::map<std::string, std::vector<std::vector<std::string>>> documents() {
    std::map<std::string, std::vector<std::vector<std::string>>> out;
    object([&](const std::string& name) {
      std::vector<std::vector<std::string>> pages;
      object([&](const std::string& key) {
        if (key == "words") {
          array([&] {
            pages.emplace_back();
            array([&] { pages.back().push_back(string()); });
          });
        } else {
          number();
        }
      });
      out[name] = std::move(pages);
    });
    return out;
  }

 private:
  template <typename Member>
  void object(Member member) {
    expect('{');
    if (peek() == '}') return void(++pos_);
    do {
      const std::string key = string();
      expect(':');
      member(key);
    } while (comma());
    expect('}');
  }

  template <typename Element>
  void array(Element element) {
    expect('[');
    if (peek() == ']') return void(++pos_);
    do element();
    while (comma());
    expect(']');
  }

  std::string string() {
    expect('"');
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      if (c == '\\' && pos_ < text_.size()) {
        c = text_[pos_++];
        if (c == 'u') throw std::runtime_error("\\u escapes are not expected in the reference");
        if (c == 'n') c = '\n';
        if (c == 't') c = '\t';
      }
      out += c;
    }
    expect('"');
    return out;
  }

  void number() {
    skipSpace();
    while (pos_ < text_.size() && (isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-'))
      ++pos_;
  }

  bool comma() {
    if (peek() != ',') return false;
    ++pos_;
    return true;
  }

  char peek() {
    skipSpace();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  void expect(char c) {
    if (peek() != c) throw std::runtime_error(std::string("reference.json: expected ") + c);
    ++pos_;
  }

  void skipSpace() {
    while (pos_ < text_.size() && isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }

  std::string text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::map<std::string, std::vector<std::vector<std::string>>> readReference(const std::string& path) {
  return Parser(readFile(path)).documents();
}

}  // namespace quillo::engine::test
