#pragma once
// Checking the value texts the game sends and writing the ones it reads back. The mirror keeps
// each value as the canonical text of what arrived: integers as plain decimal text, floats as
// sent but with '.' for the decimal separator, so that no digit the game sent is lost.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wire/endpoints.h"

namespace homerig {

struct CheckedValue {
  std::string text;  // canonical text for the mirror
  double number = 0.0;
  char decimal = 0;  // decimal separator seen in a float text, 0 when it had none
};

// nullopt when the text is not a value of that kind: an integer in its wire form only
// (read_int_text), a float with ',' or '.' as separator.
std::optional<CheckedValue> check_value(ValueKind kind, std::string_view text);

// A mirrored text as the game reads it: floats with the player's decimal separator.
std::string reply_value(ValueKind kind, std::string_view stored, char decimal);

// Dotted version texts compared number by number ("3.9" < "3.10"); nullopt when either is not
// such a text.
std::optional<bool> version_below(std::string_view version, std::string_view minimum);

}  // namespace homerig
