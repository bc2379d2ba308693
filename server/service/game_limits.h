#pragma once
// The limits a game request is held to.

#include <cstddef>

namespace homerig {

// No defaults here: the values are settings of the process, and the settings table
// (server/config.cpp) holds their defaults. The body's size is the connection's to hold
// (SessionLimits): a larger one never reaches the service.
struct GameLimits {
  std::size_t max_fields;
  std::size_t max_field_bytes;
  double rate_per_code;  // requests per second; 0 turns the limit off
  double burst_per_code;
  double rate_per_address;
  double burst_per_address;
};

}  // namespace homerig
