#include "service/health_check.h"

namespace homerig {

std::error_code HealthCheck::status() {
  std::lock_guard lock(mutex_);
  if (!asked_ || clock_() - asked_at_ >= reuse_) {
    answer_ = storage_.check_health();
    asked_at_ = clock_();  // after the asking, which is a write and may take a while
    asked_ = true;
  }
  return answer_;
}

}  // namespace homerig
