#pragma once
// A property a fuzz target checks on every input. A broken property aborts at once, so libFuzzer
// keeps the input as a crash and the replay test fails on it; it stays on in release builds.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace homerig::fuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* condition,
                              std::string_view detail) {
  std::fprintf(stderr, "%s:%d: property broken: %s\n  %.*s\n", file, line, condition,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Bytes as a C++ literal with escapes, so a report shows the exact input.
inline std::string quoted(std::string_view bytes, std::size_t limit = 200) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char ch : bytes.substr(0, limit)) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c >= 32 && c < 127) {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  out += bytes.size() > limit ? "\"..." : "\"";
  return out;
}

}  // namespace homerig::fuzz

// `detail` is built only when the check fails.
#define FUZZ_CHECK(condition, detail)                                                  \
  do {                                                                                 \
    if (!(condition)) ::homerig::fuzz::fail(__FILE__, __LINE__, #condition, (detail)); \
  } while (false)
