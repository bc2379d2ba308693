#pragma once
// Token buckets by key (a player code, a peer address): `rate` requests per second on average,
// up to `burst` at once. Thread-safe.

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace homerig {

class RateLimiter {
 public:
  // rate 0 lets everything through.
  RateLimiter(double rate, double burst) { set_rate(rate, burst); }

  // New rates from now on; buckets keep their tokens, up to the new burst.
  void set_rate(double rate, double burst);

  // Takes one token for key at time now (seconds, any steady origin); false when none is left.
  bool allow(std::string_view key, double now);

 private:
  struct Bucket {
    double tokens;
    double stamp;
  };
  void prune(double now);

  double rate_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  double last_prune_ = 0;
};

}  // namespace homerig
