/*
 * Scans a JSON text once, front to back, and notes the line on which each value starts. value()
 * calls members() and elements(), which call it again with a longer pointer; all of them share one
 * position and one line count. A false return unwinds the whole scan and leaves the lines found so
 * far.
 */
#include "engine/json_lines.h"

#include <algorithm>

namespace homerig {

namespace {

class LineScanner {
 public:
  LineScanner(std::string_view text, JsonLines& out) : text_(text), out_(out) {}

  // False when the text ends early or holds what no JSON value starts with.
  bool value(const std::string& pointer) {
    skip_blanks();
    if (pos_ >= text_.size()) return false;
    // emplace() keeps an entry that is already there. For a member, members() has entered the
    // key's line, which therefore stands even when the value starts further down; a repeated key
    // keeps its first line.
    out_.emplace(pointer, line_);
    const char c = text_[pos_];
    if (c == '{') return members(pointer);
    if (c == '[') return elements(pointer);
    if (c == '"') return string(nullptr);
    // A number, true, false or null runs to the next delimiter.
    while (pos_ < text_.size() &&
           std::string_view(",]} \t\r\n").find(text_[pos_]) == std::string_view::npos)
      ++pos_;
    return true;
  }

 private:
  bool members(const std::string& pointer) {
    ++pos_;
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == '}') return ++pos_, true;
    while (true) {
      skip_blanks();
      const int key_line = line_;
      std::string key;
      if (pos_ >= text_.size() || text_[pos_] != '"' || !string(&key)) return false;
      const std::string member = pointer + "/" + key;
      out_.emplace(member, key_line);
      skip_blanks();
      if (pos_ >= text_.size() || text_[pos_] != ':') return false;
      ++pos_;
      if (!value(member)) return false;
      if (!next_or_end('}')) return false;
      // next_or_end() has stepped past the delimiter, so the character behind pos_ tells a comma
      // from the closing bracket.
      if (text_[pos_ - 1] == '}') return true;
    }
  }

  bool elements(const std::string& pointer) {
    ++pos_;
    skip_blanks();
    if (pos_ < text_.size() && text_[pos_] == ']') return ++pos_, true;
    for (std::size_t i = 0;; ++i) {
      if (!value(pointer + "/" + std::to_string(i))) return false;
      if (!next_or_end(']')) return false;
      if (text_[pos_ - 1] == ']') return true;
    }
  }

  // Past a ',' or the closing bracket; false on anything else.
  bool next_or_end(char close) {
    skip_blanks();
    if (pos_ >= text_.size() || (text_[pos_] != ',' && text_[pos_] != close)) return false;
    ++pos_;
    return true;
  }

  // Past a string starting at pos_; its raw text (escapes as written) into `out` when given.
  bool string(std::string* out) {
    for (++pos_; pos_ < text_.size(); ++pos_) {
      const char c = text_[pos_];
      if (c == '"') return ++pos_, true;
      // An escape is taken as a pair, so the quote in \" does not end the string.
      if (c == '\\' && pos_ + 1 < text_.size()) {
        if (out) *out += c;
        ++pos_;
      }
      if (out) *out += text_[pos_];
    }
    return false;
  }

  void skip_blanks() {
    while (pos_ < text_.size() &&
           std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos) {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
  }

  std::string_view text_;
  JsonLines& out_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

}  // namespace

JsonLines index_json_lines(std::string_view text) {
  JsonLines lines;
  LineScanner(text, lines).value("");
  return lines;
}

int line_of_offset(std::string_view text, std::size_t offset) {
  const std::size_t end = std::min(offset, text.size());
  return 1 +
         static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(end), '\n'));
}

}  // namespace homerig
