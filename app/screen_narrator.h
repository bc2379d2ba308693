#pragma once
// Tells, in lines of text, what a player would see on the open screen: used by `--verbose` so that
// a headless run (the demo of `./dev play` without a display) shows the game as it plays.

#include <ostream>
#include <string>
#include <unordered_map>

namespace homerig {

class Runtime;

class ScreenNarrator {
 public:
  // Writes the visible texts that changed since the last call; every visible text after a screen
  // change. Empty texts are left out.
  void tell(const Runtime& runtime, std::ostream& out);

 private:
  int screen_ = -1;
  std::unordered_map<std::string, std::string> told_;
};

}  // namespace homerig
