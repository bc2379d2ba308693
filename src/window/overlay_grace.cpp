/*
 * Remembers when the overlay last came up and where the latest press went, so its release can
 * follow.
 */
#include "window/overlay_grace.h"

namespace homerig {

void OverlayGrace::watch(double now, bool up, bool unasked) {
  if (up && !up_) up_since_ = now;
  up_ = up;
  unasked_ = up && unasked;
}

bool OverlayGrace::press_to_screen(double now) {
  press_to_screen_ = !up_ || (unasked_ && now - up_since_ < kSeconds);
  return press_to_screen_;
}

}  // namespace homerig
