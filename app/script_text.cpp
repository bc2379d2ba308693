/*
 * Splits a script line into words and recovers free text from it. Parsing records where each word
 * ends in the raw line, and after() cuts there, so blanks inside the text survive.
 */
#include "app/script_text.h"

namespace homerig {

std::string trim(const std::string& text) {
  const auto b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  const auto e = text.find_last_not_of(" \t");
  return text.substr(b, e - b + 1);
}

std::string unquote(const std::string& raw) {
  std::string text = trim(raw);
  // A lone quote is too short to be a pair and is returned as it is.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
  std::string out;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    // A backslash right before the closing quote has nothing to escape and stays: "a\" gives a\.
    if (text[i] == '\\' && i + 2 < text.size()) {
      const char n = text[++i];
      out += n == 'n' ? '\n' : n;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string CommandLine::after(std::size_t k) const {
  if (k >= ends.size()) return "";
  return unquote(line.substr(ends[k]));
}

bool parse_command_line(const std::string& raw, CommandLine& out) {
  out = CommandLine{};
  const std::string t = trim(raw);
  if (t.empty() || t[0] == '#') return false;
  out.line = raw;
  std::size_t i = 0;
  while (i < raw.size()) {
    while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) ++i;
    if (i >= raw.size()) break;
    const std::size_t start = i;
    while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') ++i;
    out.words.push_back(raw.substr(start, i - start));
    out.ends.push_back(i);
  }
  return !out.words.empty();
}

void CommandLine::drop_trailing_comment() {
  for (std::size_t k = 1; k < words.size(); ++k) {
    if (words[k][0] == '#') {
      words.resize(k);
      ends.resize(k);
      // Cutting the line as well keeps the comment out of what after() returns.
      line.resize(ends.back());
      return;
    }
  }
}

}  // namespace homerig
