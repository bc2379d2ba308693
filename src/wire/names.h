#pragma once
// The one limit on the names players choose, kept here so that the name panel stops where the
// server would refuse.

#include <cstddef>

namespace homerig {

// A player name or company name may be at most this many bytes of UTF-8.
inline constexpr std::size_t kMaxNameBytes = 64;

}  // namespace homerig
