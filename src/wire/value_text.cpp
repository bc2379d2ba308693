#include "wire/value_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

#include "wire/index.h"

namespace homerig {
namespace {

// Digits and decimal exponent of a value rounded to a number of significant digits, taken from
// std::to_chars, which rounds the exact binary value correctly (ties to even).
struct Decimal {
  bool negative = false;
  std::string digits;  // no trailing zeros, at least one digit
  int exponent = 0;    // of the first digit
};

template <typename T>
Decimal to_decimal(T value, int significant) {
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                 std::chars_format::scientific, significant - 1)
                       .ptr;
  Decimal d;
  const char* p = buffer;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') d.digits.push_back(*p);
  }
  // p is at 'e'; the exponent text is a sign and at least two digits.
  std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, d.exponent);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

void append_exponent(std::string& out, int exponent) {
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out.push_back('0');
  out += std::to_string(magnitude);
}

// The general format: fixed notation while the exponent lies in [-5, significant), else exponent
// form. Zero is written "0" whatever its sign, as a negative zero means nothing to the player.
template <typename T>
std::string general_text(T value, int significant, char decimal) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0) return "0";

  const Decimal d = to_decimal(value, significant);
  std::string out;
  if (d.negative) out.push_back('-');
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent >= significant || d.exponent < -4) {
    out.push_back(d.digits[0]);
    if (count > 1) {
      out.push_back(decimal);
      out.append(d.digits, 1);
    }
    append_exponent(out, d.exponent);
  } else if (d.exponent >= 0) {
    const int integer_digits = d.exponent + 1;
    if (count <= integer_digits) {
      out += d.digits;
      out.append(index_of(integer_digits - count), '0');
    } else {
      out.append(d.digits, 0, index_of(integer_digits));
      out.push_back(decimal);
      out.append(d.digits, index_of(integer_digits));
    }
  } else {
    out.push_back('0');
    out.push_back(decimal);
    out.append(index_of(-d.exponent - 1), '0');
    out += d.digits;
  }
  return out;
}

bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string int_text(std::int32_t value) {
  char buffer[16];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

std::string float_text(float value, char decimal) { return general_text(value, 7, decimal); }

double round4_half_even(double value) {
  // Every double of this size is a whole number already; below it the fixed text has at most
  // 16 integer digits.
  if (!std::isfinite(value) || std::fabs(value) >= 0x1p52) return value;
  // Fixed notation with a precision rounds the exact binary expansion, ties to even: 1.03125
  // (exactly 33/32) gives 1.0312, and 0.00035 (a hair below the tie as a double) gives 0.0003,
  // where scaling by 10000 first would land on the tie and round up.
  char buffer[48];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4).ptr;
  double rounded = value;
  std::from_chars(buffer, end, rounded);
  return rounded;
}

std::string rounded_float_text(float value, char decimal) {
  return general_text(round4_half_even(static_cast<double>(value)), 15, decimal);
}

std::optional<std::int32_t> read_int(std::string_view text) {
  text = trim_blanks(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (!is_digit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> read_int_text(std::string_view text) {
  const bool negative = text.starts_with('-');
  const std::string_view digits = negative ? text.substr(1) : text;
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  if (digits.front() == '0' && (digits.size() > 1 || negative)) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::string int64_text(std::int64_t value) { return std::to_string(value); }

std::optional<std::int64_t> read_int64_text(std::string_view text) {
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || (digits.front() == '0' && digits.size() != text.size())) {
    return std::nullopt;  // nothing, "-", "-0", "-01"
  }
  if (digits.front() == '0' && digits.size() > 1) return std::nullopt;
  for (char c : digits) {
    if (!is_digit(c)) return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

namespace {

// The grammar of read_float, parsed straight into T so that a float is rounded only once.
template <typename T>
std::optional<T> read_locale_number(std::string_view text, char decimal) {
  const char group = decimal == ',' ? '.' : ',';
  text = trim_blanks(text);

  // Rewritten into the form std::from_chars reads, which knows no locale.
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain.push_back('-');
    ++i;
  }
  std::string integer_digits;
  std::string fraction_digits;
  // A group separator stands only between groups of three digits after a first group of one to
  // three ("1,500", "12,345,678"): "1,5" on a dot device is a typo for the decimal point, and
  // reading it as 15 would sell ten times what the player meant.
  bool grouped = false;
  std::size_t group_length = 0;  // digits since the start or the last separator
  for (; i < text.size(); ++i) {
    if (is_digit(text[i])) {
      integer_digits.push_back(text[i]);
      ++group_length;
    } else if (text[i] == group) {
      const bool group_fits =
          grouped ? group_length == 3 : (group_length >= 1 && group_length <= 3);
      if (!group_fits) return std::nullopt;
      grouped = true;
      group_length = 0;
    } else {
      break;
    }
  }
  if (grouped && group_length != 3) return std::nullopt;
  if (i < text.size() && text[i] == decimal) {
    for (++i; i < text.size() && is_digit(text[i]); ++i) fraction_digits.push_back(text[i]);
  }
  if (integer_digits.empty() && fraction_digits.empty()) return std::nullopt;

  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      negative_exponent = text[i] == '-';
      ++i;
    }
    if (i == text.size() || !is_digit(text[i])) return std::nullopt;
    // Saturated: an exponent this large is far outside the double range either way.
    for (; i < text.size() && is_digit(text[i]); ++i) {
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000L);
    }
    if (negative_exponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  plain += integer_digits.empty() ? "0" : integer_digits;
  if (!fraction_digits.empty()) plain += "." + fraction_digits;
  if (exponent != 0) plain += "e" + std::to_string(exponent);

  T value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error == std::errc{} && end == plain.data() + plain.size()) return value;
  if (error != std::errc::result_out_of_range) return std::nullopt;

  // Out of range: too large is a failure, too small to tell from zero reads as zero.
  const std::string all_digits = integer_digits + fraction_digits;
  const auto first = all_digits.find_first_not_of('0');
  if (first == std::string::npos) return T{0};
  const long magnitude =
      static_cast<long>(integer_digits.size()) - static_cast<long>(first) - 1 + exponent;
  if (magnitude >= 0) return std::nullopt;
  return plain.front() == '-' ? -T{0} : T{0};
}

}  // namespace

std::optional<float> read_float(std::string_view text, char decimal) {
  return read_locale_number<float>(text, decimal);
}

std::optional<double> read_double(std::string_view text, char decimal) {
  return read_locale_number<double>(text, decimal);
}

std::vector<std::string> split_list(std::string_view text) {
  std::vector<std::string> fields;
  while (true) {
    const auto cut = text.find('_');
    fields.emplace_back(text.substr(0, cut));
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
  return fields;
}

}  // namespace homerig
