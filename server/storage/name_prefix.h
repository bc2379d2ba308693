#pragma once
// The search of players by the start of their name, as every backend runs it: the prefix and the
// names compared in lower case (ASCII letters only, as the databases' own lower() does it), as a
// range of byte strings that an index on the lower-case name answers.

#include <optional>
#include <string>
#include <string_view>

namespace homerig {

// `text` with A to Z made a to z; every other byte as it is.
std::string ascii_lower(std::string_view text);

// The first byte string after every string that starts with `prefix`, so that the names starting
// with it are exactly those in [prefix, end). nullopt when there is none (the prefix is empty or
// all 0xFF bytes): every string from `prefix` on starts with it.
std::optional<std::string> prefix_end(std::string_view prefix);

}  // namespace homerig
