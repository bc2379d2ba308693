#pragma once
// What of the open screen a drawing shows, kept from the last draw, so the window can tell whether
// a new draw would show anything new. Pure: no SDL or ImGui, tested on its own.
//
// Covers what the logic changes on screen objects: the shown flag, the text (through its
// revision), the image, the bar's fill and the rect, for every object of the tree in order, and
// which screen is open. Styles come from the screen file and never change while it is open.

#include <string>
#include <vector>

#include "engine/screen_object.h"

namespace homerig {

class ScreenSignature {
 public:
  // True when `roots` of the screen opened as number `opened` (a count that grows with every
  // screen opened, so a screen reopened at the same index counts as new) would draw differently
  // from what was last taken.
  bool differs(std::uint64_t opened, const std::vector<std::unique_ptr<ScreenObject>>* roots) const;
  // Remembers the screen as it is now drawn.
  void take(std::uint64_t opened, const std::vector<std::unique_ptr<ScreenObject>>* roots);

 private:
  struct Entry {
    const ScreenObject* object = nullptr;
    unsigned revision = 0;
    bool shown = false;
    bool enabled = true;
    float fill = 0.0f;
    float angle = 0.0f;  // bodies turn
    Rect rect;
    std::string image;
    bool same(const ScreenObject& o) const;
  };

  bool taken_ = false;
  std::uint64_t opened_ = 0;
  bool had_screen_ = false;
  std::vector<Entry> entries_;
};

}  // namespace homerig
