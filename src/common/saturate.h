#pragma once
// Sums and products formed in 64 bits, brought back to the store's 32-bit integers: the store and
// the server hand over values unchecked, so the maths saturates instead of overflowing. Dollars,
// seconds and counts alike.

#include <cstdint>
#include <limits>

namespace homerig {

constexpr std::int32_t saturate_int32(std::int64_t value) {
  constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < lo ? lo : value > hi ? hi : value);
}

constexpr std::int32_t add_int32(std::int32_t a, std::int64_t b) {
  return saturate_int32(static_cast<std::int64_t>(a) + b);
}

}  // namespace homerig
