// Value texts and reply readings: every reply the game reads from the server goes through one of
// these, and the server reads the game's value texts with the same functions.
//
// Input: the first byte picks the decimal separator (odd: ',', even: '.'); the rest is read as a
// reply text, and its first four bytes are also taken as a float to write as a value text.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08x", u);
  return buffer;
}

bool same_bits(float a, float b) { return bits(a) == bits(b); }

// The integer reading against strtoll, which knows the same grammar once the trailing blanks are
// gone (leading blanks, one sign, decimal digits).
void check_int(std::string_view text) {
  const auto value = read_int(text);
  const std::string plain(trimmed(text));
  std::optional<std::int32_t> expected;
  if (!plain.empty()) {
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(plain.c_str(), &end, 10);
    const bool whole = end == plain.c_str() + plain.size() && end != plain.c_str();
    if (whole && errno == 0 && parsed >= std::numeric_limits<std::int32_t>::min() &&
        parsed <= std::numeric_limits<std::int32_t>::max()) {
      expected = static_cast<std::int32_t>(parsed);
    }
  }
  FUZZ_CHECK(value == expected, fuzz::quoted(text));
  if (value) FUZZ_CHECK(read_int(int_text(*value)) == value, int_text(*value));
}

// Only digits, one sign, one separator and an exponent: the texts strtof reads the same way once
// the separator is a dot. Group separators are the reading's own and are left out here.
bool plain_number(std::string_view text, char decimal) {
  const char group = decimal == ',' ? '.' : ',';
  for (const char c : text) {
    if (c == group) return false;
    if (!(c >= '0' && c <= '9') && c != decimal && c != '+' && c != '-' && c != 'e' && c != 'E')
      return false;
  }
  return true;
}

void check_float_reading(std::string_view text, char decimal) {
  const auto value = read_float(text, decimal);
  if (value) FUZZ_CHECK(std::isfinite(*value), fuzz::quoted(text));
  const std::string_view core = trimmed(text);
  if (core.empty() || !plain_number(core, decimal)) return;
  std::string c_text(core);
  for (char& c : c_text)
    if (c == decimal) c = '.';
  errno = 0;
  char* end = nullptr;
  const float expected = std::strtof(c_text.c_str(), &end);
  const bool whole = end == c_text.c_str() + c_text.size() && end != c_text.c_str();
  if (!whole) {
    FUZZ_CHECK(!value, fuzz::quoted(text));
  } else if (errno == ERANGE && std::isinf(expected)) {
    FUZZ_CHECK(!value, fuzz::quoted(text));  // too large for a float
  } else if (errno == ERANGE) {
    // Underflow: zero or a subnormal, whichever the parser settles on.
    FUZZ_CHECK(value && std::fabs(*value) <= std::numeric_limits<float>::min(), fuzz::quoted(text));
  } else {
    FUZZ_CHECK(value && same_bits(*value, expected), fuzz::quoted(text) + " read " +
                                                         (value ? bits(*value) : "nothing") +
                                                         ", strtof " + bits(expected));
  }
}

// What the game sends must read back on the other side: the server reads value texts with
// read_float in the separator they came with.
void check_value_texts(float f, char decimal) {
  if (!std::isfinite(f)) return;
  const std::string text = float_text(f, decimal);
  const auto back = read_float(text, decimal);
  FUZZ_CHECK(back.has_value(), bits(f) + " -> " + text);
  // Seven significant digits: off by at most half a unit of the seventh, plus the float's own step.
  const double error = std::fabs(static_cast<double>(*back) - f);
  FUZZ_CHECK(error <= 6e-7 * std::fabs(f) + std::numeric_limits<float>::denorm_min(),
             bits(f) + " -> " + text + " -> " + bits(*back));
  FUZZ_CHECK(float_text(*back, decimal) == text, bits(f) + " -> " + text);

  const std::string rounded = rounded_float_text(f, decimal);
  const auto rounded_back = read_float(rounded, decimal);
  FUZZ_CHECK(rounded_back.has_value(), bits(f) + " -> " + rounded);

  const double wide = f;
  const double r = round4_half_even(wide);
  if (std::fabs(wide) < 0x1p52) {
    FUZZ_CHECK(std::fabs(r - wide) <= 0.00005 * (1 + 1e-9) + std::fabs(wide) * 1e-15,
               bits(f) + " rounds to " + std::to_string(r));
  }
}

void check_list(std::string_view text) {
  const auto fields = split_list(text);
  std::size_t cuts = 0;
  for (const char c : text) cuts += c == '_';
  FUZZ_CHECK(fields.size() == cuts + 1, fuzz::quoted(text));
  std::string joined;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) joined += '_';
    joined += fields[i];
  }
  FUZZ_CHECK(joined == text, fuzz::quoted(text));
}

}  // namespace
}  // namespace homerig

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char decimal = (data[0] & 1) ? ',' : '.';
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  homerig::check_int(text);
  homerig::check_float_reading(text, decimal);
  homerig::check_list(text);
  if (text.size() >= sizeof(float)) {
    float f;
    std::memcpy(&f, text.data(), sizeof f);
    homerig::check_value_texts(f, decimal);
  }
  return 0;
}
