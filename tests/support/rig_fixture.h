#pragma once
// A headless game with the clock set to a chosen game time stamp.

#include <gtest/gtest.h>

#include <string>

#include "common/game_seconds.h"
#include "host/headless_game.h"

namespace homerig {

class RigTest : public ::testing::Test {
 protected:
  void load_and_open(const std::string& screen, int index) {
    auto e = game.load(screen);
    ASSERT_FALSE(e) << *e;
    auto o = game.open(index);
    ASSERT_FALSE(o) << *o;
  }
  // Sets the clock so that GameSeconds reads `stamp`.
  void at_stamp(double stamp) {
    game.clock.set(CivilTime{2021, 3, 4, 0, 0, 0, 0});
    game.clock.advance(stamp);
  }
  std::int32_t now() const { return GameSeconds(game.clock); }
  PrefStore& st() { return game.store(); }

  HeadlessGame game;
};

}  // namespace homerig
