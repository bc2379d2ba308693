#pragma once
// The form of a player or company name that uniqueness is decided on: "Acme Rigs" and
// "acme rigs" are one name. Both backends keep it beside the name as typed (which is what the
// game shows) and refuse a second holder of the same key.

#include <string>
#include <string_view>

namespace homerig {

// `name` with its upper-case letters lowered: ASCII, Latin-1, Latin Extended-A, Greek and
// Cyrillic. Other characters, and bytes that are not UTF-8, stay as they are, so two names that
// differ in anything but case keep different keys.
std::string name_key(std::string_view name);

}  // namespace homerig
