#pragma once
// What a connection is held to, from its first byte to its answer. A plain value: the settings
// (config.h) hold one.

#include <chrono>
#include <cstddef>

namespace homerig {

struct SessionLimits {
  std::size_t max_body_bytes = 8192;  // a larger body is answered 413 as it arrives
  std::size_t max_header_bytes = 8192;
  // A new connection must have delivered its whole request this long after it was accepted, and
  // a request begun on a kept-alive connection this long after its first byte.
  std::chrono::seconds timeout{10};
  // A kept-alive connection that sends nothing for this long after an answer is closed.
  std::chrono::seconds idle_timeout{10};
};

}  // namespace homerig
