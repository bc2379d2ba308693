#include "service/rate_limiter.h"

#include <algorithm>

namespace homerig {

void RateLimiter::set_rate(double rate, double burst) {
  std::lock_guard lock(mutex_);
  rate_ = rate;
  burst_ = burst < 1 ? 1 : burst;
}

bool RateLimiter::allow(std::string_view key, double now) {
  std::lock_guard lock(mutex_);
  if (rate_ <= 0) return true;
  // A full bucket is the same as no bucket, so buckets that have refilled are dropped now and
  // then; memory follows the number of recently active keys.
  if (buckets_.size() > 4096 && now - last_prune_ > burst_ / rate_) prune(now);
  auto [it, fresh] = buckets_.try_emplace(std::string(key), Bucket{burst_, now});
  Bucket& b = it->second;
  if (!fresh) {
    b.tokens = std::min(burst_, b.tokens + (now - b.stamp) * rate_);
    b.stamp = now;
  }
  if (b.tokens < 1.0) return false;
  b.tokens -= 1.0;
  return true;
}

void RateLimiter::prune(double now) {
  last_prune_ = now;
  std::erase_if(buckets_, [&](const auto& entry) {
    return entry.second.tokens + (now - entry.second.stamp) * rate_ >= burst_;
  });
}

}  // namespace homerig
