#include "service/rate_limiter.h"

#include <algorithm>

namespace homerig {

namespace {

// A shard past this many buckets drops the ones that have refilled, now and then.
constexpr std::size_t kPruneAbove = 256;

}  // namespace

void RateLimiter::set_rate(double rate, double burst) {
  rate_.store(rate);
  burst_.store(burst < 1 ? 1 : burst);
}

bool RateLimiter::allow(std::string_view key, double now) {
  const double rate = rate_.load(std::memory_order_relaxed);
  if (rate <= 0) return true;
  const double burst = burst_.load(std::memory_order_relaxed);
  const std::size_t hash = Hash{}(key);
  Shard& shard = shards_[hash % kShards];
  std::lock_guard lock(shard.mutex);
  // A full bucket is the same as no bucket, so buckets that have refilled are dropped now and
  // then; memory follows the number of recently active keys.
  if (shard.buckets.size() > kPruneAbove && now - shard.last_prune > burst / rate) {
    prune(shard, rate, burst, now);
  }
  auto it = shard.buckets.find(key);
  if (it == shard.buckets.end()) {
    it = shard.buckets.emplace(std::string(key), Bucket{burst, now}).first;
  } else {
    Bucket& b = it->second;
    b.tokens = std::min(burst, b.tokens + (now - b.stamp) * rate);
    b.stamp = now;
  }
  Bucket& b = it->second;
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

void RateLimiter::prune(Shard& shard, double rate, double burst, double now) {
  shard.last_prune = now;
  std::erase_if(shard.buckets, [&](const auto& entry) {
    return entry.second.tokens + (now - entry.second.stamp) * rate >= burst;
  });
}

}  // namespace homerig
