#pragma once
// Which object a click on the canvas reaches. Pure: no SDL, so it is tested on its own.
//
// A child's rect is relative to its panel's top-left corner. Objects are drawn in tree order (a
// panel, then its children), so the last drawn object under the point is on top. The click goes to
// that object when it takes taps (a button, or anything with a tap binding or listener) and nowhere
// when it is something painted that hides what is beneath (a panel with a background, an image): a
// dialog panel shields the screen behind it. Plain texts and panels without a background let the
// click through. Inputs are left to the text field widget and are never tap targets here.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/screen_object.h"

namespace homerig {

// `x`, `y` in canvas units.
ScreenObject* tap_target(const std::vector<std::unique_ptr<ScreenObject>>& roots, float x, float y);
// The object that settles a click at `x`, `y`: the target, or what shields the screen beneath
// (an image, an input, a panel with a background); nullptr when the click reaches nothing.
ScreenObject* topmost_at(const std::vector<std::unique_ptr<ScreenObject>>& roots, float x, float y);

// The object a key press taps: the topmost visible one whose style names that key (lower case),
// or nullptr.
ScreenObject* object_with_key(const std::vector<std::unique_ptr<ScreenObject>>& roots,
                              std::string_view key);

// The canvas-to-window mapping of a letterboxed canvas: the largest scale that fits, centred.
struct Letterbox {
  float scale = 1.0f;
  float offset_x = 0.0f, offset_y = 0.0f;

  static Letterbox fit(float canvas_w, float canvas_h, float window_w, float window_h);
  float to_canvas_x(float window_x) const { return (window_x - offset_x) / scale; }
  float to_canvas_y(float window_y) const { return (window_y - offset_y) / scale; }
};

}  // namespace homerig

namespace homerig {

// A tap is a press and a release on the same target, as on a phone: sliding off cancels it.
// Holds the target's id only, so a screen change between press and release is harmless.
class TapRouter {
 public:
  void press(const std::vector<std::unique_ptr<ScreenObject>>& roots, float x, float y);
  // The id to tap, when the release lands on the pressed target.
  std::optional<std::string> release(const std::vector<std::unique_ptr<ScreenObject>>& roots,
                                     float x, float y);
  // The pressed target's id while the button is down, else empty.
  const std::string& pressed() const { return pressed_; }

 private:
  std::string pressed_;
};

}  // namespace homerig
