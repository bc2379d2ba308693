#pragma once
// A headless game on a screen of the test's own, with a player code and helpers to answer the
// fake server one request at a time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless_game.h"

namespace homerig {

class SocialTest : public ::testing::Test {
 protected:
  // Loads `screens` and gives the player the code 1234567; open a screen with open().
  void load(const std::string& screens) {
    ASSERT_FALSE(game.load(screens));
    game.store().WriteInt("code", 1234567);
  }
  void open(int index) { ASSERT_FALSE(game.open(index)); }
  // Answers the oldest open request to `path` and runs the frame that handles it.
  void answer(const std::string& path, const std::string& text, int status = 200) {
    game.http.reply(path, text, status);
    game.frames(1, 0.0f);
  }
  void fail(const std::string& path, const std::string& error) {
    game.http.fail(path, error);
    game.frames(1, 0.0f);
  }
  // Every request sent so far to `path`, oldest first.
  std::vector<Form> sent(const std::string& path) const {
    std::vector<Form> out;
    for (const auto& s : game.http.sent())
      if (s.path == path) out.push_back(s.fields);
    return out;
  }
  // The paths of every request sent so far, in order.
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& s : game.http.sent()) out.push_back(s.path);
    return out;
  }
  std::string text(const std::string& id) const { return game.text(id); }
  bool shown(const std::string& id) const { return game.object(id)->shown(); }
  std::string image(const std::string& id) const { return game.object(id)->image(); }
  std::string stored(const std::string& key) { return game.store().ReadString(key); }

  HeadlessGame game;
};

}  // namespace homerig
