/*
 * Caches the storage's answer and asks again under the lock, so probes arriving together share one
 * check.
 */
#include "service/health_check.h"

namespace homerig {

std::error_code HealthCheck::status() {
  std::lock_guard lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (!asked_ || now - asked_at_ >= reuse_) {
    answer_ = storage_.check_health();
    // Read again after the check, so a slow check does not use up its own reuse time.
    asked_at_ = std::chrono::steady_clock::now();
    asked_ = true;
  }
  return answer_;
}

}  // namespace homerig
