/*
 * Checks that the Fx component plays its clip when tapped, by reading back the source and clip
 * pairs the fake audio recorded.
 */
#include <gtest/gtest.h>

#include "host/headless_game.h"

namespace homerig {
namespace {

using Played = std::vector<std::pair<std::string, std::string>>;

// "pop" listens to a button whose own on_tap goes to another component, while "own" and "silent"
// are called through on_tap. "silent" has no Clip.
constexpr const char* kScreen = R"({"index": 1, "name": "fx", "objects": [
   {"id": "mine", "kind": "button", "on_tap": "counter.Tap"},
   {"id": "ding", "kind": "button", "on_tap": "own.Click"},
   {"id": "mute", "kind": "button", "on_tap": "silent.Click"}],
 "components": [
   {"id": "counter", "type": "Profit"},
   {"id": "pop", "type": "Fx", "fields": {"Clip": "coin", "Button": "mine"}},
   {"id": "own", "type": "Fx", "fields": {"Clip": "bell", "Source": "ui"}},
   {"id": "silent", "type": "Fx"}]})";

TEST(Fx, PlaysItsClipOnItsSourceAtEveryTapOfItsControlOrButton) {
  HeadlessGame game;
  ASSERT_FALSE(game.load(kScreen));
  ASSERT_FALSE(game.open(1));
  game.store().WriteFloat("profitsec", 2.0f);
  ASSERT_FALSE(game.tap("mine"));
  ASSERT_FALSE(game.tap("mine"));
  // The button's own binding still runs: the taps mined.
  EXPECT_EQ(game.store().ReadFloat("balance"), 2.0f);
  ASSERT_FALSE(game.tap("ding"));
  ASSERT_FALSE(game.tap("mute"));  // no clip set: nothing to play
  // The list is compared whole and in order, so a sound from "mute" would fail it too. "pop" names
  // no Source and plays on "fx".
  EXPECT_EQ(game.audio.played(), (Played{{"fx", "coin"}, {"fx", "coin"}, {"ui", "bell"}}));
}

}  // namespace
}  // namespace homerig
