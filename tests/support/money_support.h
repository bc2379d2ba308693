#pragma once
// Shared by the money suites: a fixed clock, and the wire fields of a sent request.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/game_seconds.h"
#include "host/headless_game.h"

namespace homerig::money_test {

inline const CivilTime kNoon{2026, 3, 1, 12, 0, 0, 0};

inline void load_and_open(HeadlessGame& game, const char* screens, int index) {
  game.clock.set(kNoon);
  auto error = game.load(screens);
  ASSERT_FALSE(error) << *error;
  error = game.open(index);
  ASSERT_FALSE(error) << *error;
}

inline std::int32_t now_stamp(const HeadlessGame& game) { return GameSeconds(game.clock); }

// Every request sent to `path`, as its decoded fields in wire order.
inline std::vector<Form> sent_to(const HeadlessGame& game, const std::string& path) {
  std::vector<Form> forms;
  for (const auto& sent : game.http.sent())
    if (sent.path == path) forms.push_back(sent.fields);
  return forms;
}

// The paths of every request sent, in send order.
inline std::vector<std::string> sent_paths(const HeadlessGame& game) {
  std::vector<std::string> paths;
  for (const auto& sent : game.http.sent()) paths.push_back(sent.path);
  return paths;
}

}  // namespace homerig::money_test
