#pragma once
// Dollar arithmetic on the store's 32-bit integers. Balances, prices and debts come from the store
// and the server unchecked, so sums are formed in 64 bits and saturated instead of overflowing.

#include <cstdint>

#include "common/saturate.h"

namespace homerig {

constexpr std::int32_t add_dollars(std::int32_t a, std::int64_t b) { return add_int32(a, b); }

}  // namespace homerig
