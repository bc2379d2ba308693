#pragma once
// What one simulated player sends: the registration the game does at first launch, then the
// periodic traffic of a player sitting on the main screens (uploads every 1 to 3 seconds, the
// connection watchdog, profit reports, the dollar download, leaderboard reads).

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace homerig {

struct MixRequest {
  std::string method;  // "POST" or "GET"
  std::string path;
  std::string body;
};

struct PeriodicRequest {
  double period;  // seconds
  double next;    // seconds from the player's start
  MixRequest (*build)(struct SimPlayer&);
};

struct SimPlayer {
  std::int32_t code = 0;
  std::string install;
  std::string name;
  std::mt19937 rng;
  std::int32_t dollars = 100;
  float bitcoin = 100.0f;
  float mined = 0.0f;
  std::vector<MixRequest> registration;
  std::vector<PeriodicRequest> periodic;
};

// A player with a fresh code, secret and name, its registration and its periodic schedule (first
// sends spread over each period so that players do not move in step).
SimPlayer make_player(std::uint32_t seed);

}  // namespace homerig
