#pragma once
// The small economy the server runs for every company: its workers and what each earns, is paid,
// whether it is online and the PC tier it works on. The game shows these; it computes none of
// them.

#include <algorithm>
#include <cstdint>

namespace homerig::company {

inline constexpr std::int32_t kMaxWorkers = 10;
inline constexpr std::int64_t kSecondsPerDay = 86400;

// One worker at founding, one more for each whole day since, ten at most.
constexpr std::int32_t workers(std::int64_t founded, std::int64_t now) {
  const std::int64_t days = now > founded ? (now - founded) / kSecondsPerDay : 0;
  return static_cast<std::int32_t>(std::min<std::int64_t>(1 + days, kMaxWorkers));
}

// Worker N (1 to the workers hired) earns 100 N and is paid 40 N dollars a day, is online and works
// on a PC of tier N; a worker not hired answers 0 to all four.
struct Worker {
  std::int32_t profit = 0;
  std::int32_t salary = 0;
  std::int32_t online = 0;
  std::int32_t pc = 0;
};

constexpr Worker worker(std::int32_t n, std::int32_t hired) {
  if (n < 1 || n > hired) return {};
  return {100 * n, 40 * n, 1, n};
}

// The company's daily profit: the sum over its workers of earnings less pay, 60 N for worker N.
constexpr std::int32_t daily_profit(std::int32_t hired) { return 30 * hired * (hired + 1); }

}  // namespace homerig::company
