#pragma once
// What the window lays over the screen: a full-canvas card described by plain values, drawn on
// top of everything, taking every click meant for the screen beneath. Its source (the ad
// networks, say) decides what it shows; the window only draws it and reports its button.

#include <string>

#include "common/reading.h"
#include "engine/screen_object.h"
#include "window/font_set.h"

namespace homerig {

struct OverlayView {
  bool shown = false;
  std::string heading;
  std::string caption;     // under the heading: a countdown, say
  std::string banner;      // the big picture's words
  float progress = -1.0f;  // 0..1 draws a bar under the banner; negative draws none
  std::string button;      // empty: no button
};

class OverlaySource {
 public:
  virtual ~OverlaySource() = default;
  virtual OverlayView overlay() const = 0;
  // Whether overlay() would be shown, without making its texts (asked several times a frame).
  virtual bool overlay_shown() const { return overlay().shown; }
  // Whether what is shown came up by itself (an interstitial), not at the player's tap.
  virtual bool overlay_unasked() const { return false; }
  // The overlay's button was clicked.
  virtual void overlay_button() = 0;
};

// Draws `view` into ImGui's foreground draw list of the current frame, its texts as `reading`
// reads them.
void draw_overlay(const OverlayView& view, const FontSet& fonts, const Reading& reading);

// The canvas rect of the overlay's button.
Rect overlay_button_rect();

}  // namespace homerig
