#pragma once
// The admin token, as every admin path checks it: the bearer of /healthz, /metrics and /admin and
// the sign-in of the console. Only its digest is kept; each new token (a reload) counts a new
// generation, which ends the console sessions signed in with an older one. Thread-safe.

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace homerig {

class AdminToken {
 public:
  // token must not be empty.
  explicit AdminToken(std::string_view token) { set(token); }

  // Whether `text` is the token. Digests are compared in constant time, so neither the answer
  // time nor the length of what was sent tells anything about the token.
  bool matches(std::string_view text) const;

  // A new token from now on; a token equal to the one held changes nothing, not even the
  // generation. Must not be empty.
  void set(std::string_view token);
  std::uint64_t generation() const;

 private:
  using Digest = std::array<unsigned char, 32>;
  static Digest digest_of(std::string_view text);

  mutable std::mutex mutex_;
  Digest digest_{};
  std::uint64_t generation_ = 0;
};

}  // namespace homerig
