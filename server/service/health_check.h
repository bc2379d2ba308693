#pragma once
// The storage's health as the probes see it: /healthz on the admin listener and /readyz on the
// game listener. The storage is asked at most once per `reuse`, however often probes come, since
// each asking is a write (Storage::check_health). Thread-safe.

#include <chrono>
#include <functional>
#include <mutex>
#include <system_error>

#include "storage/storage.h"

namespace homerig {

class HealthCheck {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // storage must outlive this. `clock` tells the time the reuse runs by; tests move it.
  explicit HealthCheck(Storage& storage,
                       std::chrono::milliseconds reuse = std::chrono::milliseconds(1000),
                       Clock clock = std::chrono::steady_clock::now)
      : storage_(storage), reuse_(reuse), clock_(std::move(clock)) {}

  // The storage's last answer while it is fresher than `reuse`, else a new one.
  std::error_code status();

 private:
  Storage& storage_;
  const std::chrono::milliseconds reuse_;
  const Clock clock_;
  std::mutex mutex_;
  bool asked_ = false;
  std::chrono::steady_clock::time_point asked_at_;
  std::error_code answer_;
};

}  // namespace homerig
