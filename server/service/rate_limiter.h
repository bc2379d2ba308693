#pragma once
// Token buckets by key (a player code, a peer address): `rate` requests per second on average,
// up to `burst` at once. Thread-safe.

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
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
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
      return std::hash<std::string_view>{}(key);
    }
  };
  // The buckets are split by key over shards with a lock each, so that threads asking for
  // different keys seldom wait for each other.
  struct Shard {
    std::mutex mutex;
    std::unordered_map<std::string, Bucket, Hash, std::equal_to<>> buckets;
    double last_prune = 0;
  };
  static constexpr std::size_t kShards = 16;
  void prune(Shard& shard, double rate, double burst, double now);

  std::atomic<double> rate_{0};
  std::atomic<double> burst_{1};
  std::array<Shard, kShards> shards_;
};

}  // namespace homerig
