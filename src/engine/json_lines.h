#pragma once
// Where each value of a JSON text starts, for messages that name a file's line.

#include <string>
#include <string_view>
#include <unordered_map>

namespace homerig {

// The line (from 1) of every value by its JSON pointer: "" the whole text, "/screens/0/objects/2"
// the third object of the first screen, "/style/color" a member; a member's line is its key's.
// Pointers join keys as they are spelt in the file (no ~0 ~1 escapes, escape sequences kept as
// written). Meant for a text a JSON parser has already accepted: on a malformed one it stops and
// returns what it found so far.
using JsonLines = std::unordered_map<std::string, int>;
JsonLines index_json_lines(std::string_view text);

// The line of the byte at `offset` of `text` (from 1; the last line past its end).
int line_of_offset(std::string_view text, std::size_t offset);

}  // namespace homerig
