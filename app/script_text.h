#pragma once
// The lexical rules of script lines.

#include <string>
#include <vector>

namespace homerig {

// One command line split into blank-separated words. A line whose first non-blank character is
// '#' is a comment; in commands that take no free text, " #" also starts a trailing comment,
// which drop_trailing_comment() takes off (the command table says which commands take text).
struct CommandLine {
  std::string line;
  std::vector<std::string> words;
  std::vector<std::size_t> ends;  // offset just past each word in `line`

  // The free text after word k: runs to the end of the line with blanks around it dropped, or, when
  // it starts with a double quote, the quoted text with \" \\ and \n unescaped.
  std::string after(std::size_t k) const;

  // Drops the words from the first one after the command that starts with '#'.
  void drop_trailing_comment();
};

// Splits the line into words, comments included; false for a blank or comment line.
bool parse_command_line(const std::string& line, CommandLine& out);

std::string trim(const std::string& text);
std::string unquote(const std::string& text);

}  // namespace homerig
