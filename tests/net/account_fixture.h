#pragma once
// A headless game with one screen under test (index 1) and empty screens to leave for, and a way
// to read a sent message back as its decoded body.

#include <gtest/gtest.h>

#include <string>

#include "host/headless_game.h"

namespace homerig::testing {

// Empty screens that the components under test may open: the start screen, the scenes tests set
// in fields, the ban screen and the outdated-version screen.
inline constexpr const char* kOtherScreens =
    R"({"index": 0, "name": "start", "objects": [], "components": []},
       {"index": 2, "name": "elsewhere", "objects": [], "components": []},
       {"index": 5, "name": "level", "objects": [], "components": []},
       {"index": 33, "name": "banned", "objects": [], "components": []},
       {"index": 75, "name": "outdated", "objects": [], "components": []})";

// Screen 1 holds `components` (a JSON array body) over `objects` (likewise).
inline std::string screen_json(const std::string& components, const std::string& objects = "") {
  return R"({"screens": [{"index": 1, "name": "under test", "objects": [)" + objects +
         R"(], "components": [)" + components + "]}, " + kOtherScreens + "]}";
}

// The decoded fields of a message as "name=value&name=value", in wire order.
inline std::string body(const ScriptedHttp::Sent& sent) {
  std::string out;
  for (const FormField& f : sent.fields) {
    if (!out.empty()) out += '&';
    out += f.name + "=" + f.value;
  }
  return out;
}

class AccountTest : public ::testing::Test {
 protected:
  // Loads screen 1 with `components` and opens it.
  void open_with(const std::string& components, const std::string& objects = "") {
    auto error = game.load(screen_json(components, objects));
    ASSERT_FALSE(error) << *error;
    error = game.open(1);
    ASSERT_FALSE(error) << *error;
  }
  // The messages sent to `path`, oldest first, as bodies.
  std::vector<std::string> bodies(const std::string& path) const {
    std::vector<std::string> out;
    for (const auto& s : game.http.sent())
      if (s.path == path) out.push_back(body(s));
    return out;
  }
  int screen() { return game.runtime().current_index(); }

  HeadlessGame game;
};

}  // namespace homerig::testing
