/*
 * Finds the object under a point by searching the tree in the reverse of drawing order, so the
 * first hit is the one on top. The search ends at a target or at something that covers what lies
 * beneath; topmost_at() returns either, tap_target() only the first. TapRouter searches on press
 * and again on release and compares ids. Letterbox converts window positions to the canvas units
 * used here.
 */
#include "window/tap_target.h"

#include <algorithm>

#include "window/draw_style.h"

namespace homerig {

namespace {

// The right and bottom edges are outside: x 10 with w 20 covers 10 up to but not including 30, so
// rects that touch never share a point.
bool contains(const Rect& r, float x, float y) {
  return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

bool takes_taps(const ScreenObject& o) {
  return o.kind() == ObjectKind::Button || o.tap_binding || !o.tap_listeners.empty();
}

bool hides_beneath(const ScreenObject& o) {
  if (o.kind() == ObjectKind::Image || o.kind() == ObjectKind::Input) return true;
  if (o.kind() == ObjectKind::Panel) return resolve_style(o.kind(), o.style()).background != 0;
  return false;
}

bool is_target(const ScreenObject& o) { return takes_taps(o) && o.kind() != ObjectKind::Input; }

// Searches the subtree on top first for the object that settles the click (a target or a
// shield). `x`, `y` are relative to the enclosing panel, as the objects' rects are.
ScreenObject* search(const std::vector<std::unique_ptr<ScreenObject>>& objects, float x, float y) {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    ScreenObject& o = **it;
    if (!o.shown()) continue;
    // Children come first, even where the point is outside the panel's own rect, so a child that
    // sticks out can still be hit. A point at x 50 becomes 10 for the children of a panel at 40.
    if (ScreenObject* inner = search(o.children(), x - o.rect().x, y - o.rect().y)) return inner;
    if (!contains(o.rect(), x, y)) continue;
    if (is_target(o) || hides_beneath(o)) return &o;
  }
  return nullptr;
}

// The last drawn visible object of the subtree with that key.
ScreenObject* with_key(const std::vector<std::unique_ptr<ScreenObject>>& objects,
                       std::string_view key) {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    ScreenObject& o = **it;
    if (!o.shown()) continue;
    if (ScreenObject* inner = with_key(o.children(), key)) return inner;
    if (o.style().key == key) return &o;
  }
  return nullptr;
}

}  // namespace

ScreenObject* topmost_at(const std::vector<std::unique_ptr<ScreenObject>>& roots, float x,
                         float y) {
  return search(roots, x, y);
}

ScreenObject* object_with_key(const std::vector<std::unique_ptr<ScreenObject>>& roots,
                              std::string_view key) {
  if (key.empty()) return nullptr;
  return with_key(roots, key);
}

ScreenObject* tap_target(const std::vector<std::unique_ptr<ScreenObject>>& roots, float x,
                         float y) {
  ScreenObject* top = search(roots, x, y);
  return top && is_target(*top) ? top : nullptr;
}

Letterbox Letterbox::fit(float canvas_w, float canvas_h, float window_w, float window_h) {
  Letterbox b;
  // An empty size keeps scale 1, so the to_canvas functions do not divide by zero.
  if (canvas_w <= 0 || canvas_h <= 0 || window_w <= 0 || window_h <= 0) return b;
  // A 400x300 canvas in a 1000x600 window: min(2.5, 2) is 2, leaving 100 on each side and 0 above.
  b.scale = std::min(window_w / canvas_w, window_h / canvas_h);
  b.offset_x = (window_w - canvas_w * b.scale) * 0.5f;
  b.offset_y = (window_h - canvas_h * b.scale) * 0.5f;
  return b;
}

}  // namespace homerig

namespace homerig {

void TapRouter::press(const std::vector<std::unique_ptr<ScreenObject>>& roots, float x, float y) {
  ScreenObject* o = tap_target(roots, x, y);
  pressed_ = o ? o->id() : std::string();
}

std::optional<std::string> TapRouter::release(
    const std::vector<std::unique_ptr<ScreenObject>>& roots, float x, float y) {
  std::string was;
  // Emptied on every release, hit or miss, so a press counts once.
  was.swap(pressed_);
  ScreenObject* o = tap_target(roots, x, y);
  if (was.empty() || !o || o->id() != was) return std::nullopt;
  return was;
}

}  // namespace homerig
