#pragma once
// The position in an array or a text of a number kept as an int because the game counts with it
// (a slot, a tier, a row, a key's number): never negative where it is used as a position. Checked
// in every build, so a negative number stops the program rather than becoming a huge index.

#include <cstddef>

#include "wire/assert.h"

namespace homerig {

constexpr std::size_t index_of(int n) {
  HOMERIG_ASSERT(n >= 0, "a negative number used as a position");
  return static_cast<std::size_t>(n);
}

}  // namespace homerig
