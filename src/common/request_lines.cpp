/*
 * Plain concatenation in one place.
 */
#include "common/request_lines.h"

namespace homerig {

// No separator is added: a prefix has to end with its own colon and space.
std::string error_line(std::string_view prefix, std::string_view error) {
  std::string line(prefix);
  line += error;
  return line;
}

std::string unreadable_line(std::string_view path, std::string_view reply) {
  std::string line = "Unreadable reply from ";
  line += path;
  line += ": ";
  line += reply;
  return line;
}

}  // namespace homerig
