#pragma once
// Dollar arithmetic on the store's 32-bit integers. Balances, prices and debts come from the store
// and the server unchecked, so sums are formed in 64 bits and saturated instead of overflowing.

#include <cstdint>
#include <limits>

namespace homerig {

constexpr std::int32_t saturate_dollars(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < lo ? lo : value > hi ? hi : value);
}

constexpr std::int32_t add_dollars(std::int32_t a, std::int64_t b) {
  return saturate_dollars(static_cast<std::int64_t>(a) + b);
}

}  // namespace homerig
