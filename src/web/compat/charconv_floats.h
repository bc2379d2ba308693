#pragma once
// The floating-point std::to_chars and std::from_chars that the browser build's libc++ (clang 14)
// lacks, for the forms the game uses: to_chars with chars_format::fixed or ::scientific and a
// precision, from_chars in the general format. Built on the C library's printf and strtod, which
// in emscripten's libc (musl) convert exactly and round correctly, ties to even, as the standard
// asks of both. Force-included into every file of the browser build, never elsewhere.

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

namespace homerig_compat {

template <typename T>
to_chars_result format_float(char* first, char* last, T value, chars_format format, int precision) {
  const char* spec = format == chars_format::fixed ? "%.*f" : "%.*e";
  char buffer[512];
  const int n = std::snprintf(buffer, sizeof buffer, spec, precision, static_cast<double>(value));
  if (n < 0 || n >= static_cast<int>(sizeof buffer) || n > last - first) {
    return {last, errc::value_too_large};
  }
  std::memcpy(first, buffer, static_cast<size_t>(n));
  return {first + n, errc{}};
}

template <typename T>
from_chars_result parse_float(const char* first, const char* last, T& value) {
  // from_chars takes no leading blanks, no '+' and no hex prefix; strtod would.
  if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r')) {
    return {first, errc::invalid_argument};
  }
  const char* digits = *first == '-' ? first + 1 : first;
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    last = digits + 1;  // "0x..." reads as the 0 alone, as from_chars does
  }
  char buffer[512];
  const size_t n = static_cast<size_t>(last - first);
  if (n >= sizeof buffer) return {first, errc::invalid_argument};
  std::memcpy(buffer, first, n);
  buffer[n] = '\0';
  char* end = nullptr;
  errno = 0;
  const T parsed = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buffer, &end))
                                              : static_cast<T>(std::strtod(buffer, &end));
  if (end == buffer) return {first, errc::invalid_argument};
  const char* stop = first + (end - buffer);
  // Out of range only when the result overflowed or fell to zero from a nonzero text; strtod
  // also flags results that are merely subnormal, which from_chars returns as they are.
  if (errno == ERANGE && (parsed == 0 || parsed > 1 || parsed < -1)) {
    return {stop, errc::result_out_of_range};
  }
  value = parsed;
  return {stop, errc{}};
}

}  // namespace homerig_compat

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  return homerig_compat::format_float(first, last, value, format, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format,
                                int precision) {
  return homerig_compat::format_float(first, last, value, format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
  return homerig_compat::parse_float(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
  return homerig_compat::parse_float(first, last, value);
}

}  // namespace std
