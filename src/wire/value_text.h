#pragma once
// How values travel as text between the game and its server, and how reply texts are read back.
// Shared by the game and homerig-server so both sides agree to the character.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace homerig {

// Decimal digits, a leading '-' when negative, no grouping, no leading zeros.
std::string int_text(std::int32_t value);

// General format with at most 7 significant digits, no trailing zeros; exponent form
// ("1.234568E+07", "1E-05": mantissa, 'E', sign, at least two exponent digits) when the decimal
// exponent after rounding to 7 digits is 7 or more, or -5 or less. `decimal` is the locale's
// decimal separator.
std::string float_text(float value, char decimal = '.');

// The value widened to 64 bits, rounded half to even to 4 decimal places on its exact binary value
// (1.03125 -> 1.0312), then written in the general format with at most 15 significant digits
// (exponent form at exponent 15 or more, or -5 or less).
std::string rounded_float_text(float value, char decimal = '.');

// The same rounding, as a number: round half to even at 4 decimals on the exact binary value.
double round4_half_even(double value);

// Integer reply: the whole text as a 32-bit signed decimal; white space around and one leading sign
// accepted; anything else, an empty text or a value out of range gives nullopt.
std::optional<std::int32_t> read_int(std::string_view text);

// Integer in a request: exactly the text int_text writes (digits, a leading '-' when negative, no
// leading zeros, "-0" not included, nothing around it) of a 32-bit value; anything else gives
// nullopt. The server reads every integer of a request with it; replies use read_int.
std::optional<std::int32_t> read_int_text(std::string_view text);

// The same two for 64-bit integers (transfer numbers).
std::string int64_text(std::int64_t value);
std::optional<std::int64_t> read_int64_text(std::string_view text);

// Float reply in the locale's number format: white space around, an optional sign, digits, the
// decimal separator, an exponent. The integer digits may be grouped by the other one of '.' and
// ',', and then only in groups of three after a first group of one to three ("1,234.5"; "1,5"
// on a dot device is not a number). Anything else gives nullopt. Out-of-range magnitudes give
// nullopt as well.
std::optional<float> read_float(std::string_view text, char decimal = '.');
// The same grammar at double precision: a typed amount that is debited as typed, not as its
// 32-bit neighbour.
std::optional<double> read_double(std::string_view text, char decimal = '.');

// Token reply: exact, case-sensitive, nothing trimmed.
inline bool token_is(std::string_view reply, std::string_view token) { return reply == token; }

// List reply: split at every '_', empty fields kept ("a__b" gives "a", "", "b"; "" gives one "").
std::vector<std::string> split_list(std::string_view text);

}  // namespace homerig
