#pragma once
// Which part of the canvas a new frame changes, object by object, so a draw paints only that
// part again over the last frame's pixels. Works on the geometry the drawer produced (its ImGui
// vertices), so whatever draws an object, and however, a change to its look is seen.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/screen_object.h"
#include "window/imgui_backends.h"

namespace homerig {

// The vertices one object added to a draw list in one frame, its children's excluded.
struct Ink {
  const ScreenObject* object = nullptr;
  const ImDrawList* list = nullptr;
  int begin = 0, end = 0;  // vertex indices in list->VtxBuffer
};

// A rect in canvas units; `all` stands for the whole target.
struct Damage {
  bool all = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return !all && (x1 <= x0 || y1 <= y0); }
  void add(float ax0, float ay0, float ax1, float ay1);
};

class DamageTracker {
 public:
  // Takes a frame's inks (their lists still alive) and returns what changed since the frame last
  // taken: the bounds, old and new, of every object drawn differently, drawn anew or no longer
  // drawn. `all` when there is no last frame of the same screen to compare with (after forget()).
  Damage take(const std::vector<Ink>& inks);
  // The next frame is compared with nothing: a new screen, a new target, new glyphs.
  void forget() { drawn_.clear(), fresh_ = true; }

 private:
  struct Look {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::uint64_t hash = 0;
    bool seen = false;  // in the frame being taken
  };
  std::unordered_map<const ScreenObject*, Look> drawn_;
  bool fresh_ = true;
};

}  // namespace homerig
