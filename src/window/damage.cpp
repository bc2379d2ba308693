/*
 * Finds the part of the canvas to repaint by comparing what each object drew with what it drew at
 * the previous take. Each object is remembered by a hash of its vertices and their bounding box;
 * one that changed, appeared or vanished adds its boxes to a single enclosing rectangle.
 */
#include "window/damage.h"

#include <algorithm>
#include <cstring>

namespace homerig {

namespace {

// ImGui feathers the edges of shapes by about a unit; a margin covers rounding to pixels too.
constexpr float kMargin = 2.0f;

}  // namespace

void Damage::add(float ax0, float ay0, float ax1, float ay1) {
  if (all) return;
  // The first box replaces the coordinates, as a union would stretch to whatever an empty damage
  // holds.
  if (empty()) {
    x0 = ax0, y0 = ay0, x1 = ax1, y1 = ay1;
    return;
  }
  x0 = std::min(x0, ax0), y0 = std::min(y0, ay0);
  x1 = std::max(x1, ax1), y1 = std::max(y1, ay1);
}

Damage DamageTracker::take(const std::vector<Ink>& inks) {
  Damage damage;
  // Even when everything is damaged the loops below still run, to record the looks the next take
  // compares with.
  damage.all = fresh_;
  for (auto& [object, look] : drawn_) look.seen = false;
  for (const Ink& ink : inks) {
    Look now;
    now.seen = true;
    now.x0 = now.y0 = FLT_MAX;
    now.x1 = now.y1 = -FLT_MAX;
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the vertices as drawn
    for (int i = ink.begin; i < ink.end; ++i) {
      const ImDrawVert& v = ink.list->VtxBuffer[i];
      now.x0 = std::min(now.x0, v.pos.x), now.y0 = std::min(now.y0, v.pos.y);
      now.x1 = std::max(now.x1, v.pos.x), now.y1 = std::max(now.y1, v.pos.y);
      unsigned char bytes[sizeof(ImDrawVert)];
      std::memcpy(bytes, &v, sizeof v);
      for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
    now.hash = h;
    if (ink.begin == ink.end) now.x0 = now.y0 = now.x1 = now.y1 = 0;  // nothing drawn
    // An object already known keeps its old entry here, so `before` is its previous look.
    auto [it, added] = drawn_.try_emplace(ink.object, now);
    Look& before = it->second;
    if (!added && before.hash == now.hash && before.x0 == now.x0 && before.y0 == now.y0 &&
        before.x1 == now.x1 && before.y1 == now.y1) {
      before.seen = true;
      continue;
    }
    // Both places need repainting: an object moved from x 10..20 to 15..25 adds 8..22 and 13..27,
    // together 8..27.
    if (!added && before.x1 > before.x0)
      damage.add(before.x0 - kMargin, before.y0 - kMargin, before.x1 + kMargin,
                 before.y1 + kMargin);
    if (now.x1 > now.x0)
      damage.add(now.x0 - kMargin, now.y0 - kMargin, now.x1 + kMargin, now.y1 + kMargin);
    before = now;
  }
  // Objects drawn last time and not now (hidden, or gone with their panel).
  for (auto it = drawn_.begin(); it != drawn_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    const Look& gone = it->second;
    if (gone.x1 > gone.x0)
      damage.add(gone.x0 - kMargin, gone.y0 - kMargin, gone.x1 + kMargin, gone.y1 + kMargin);
    it = drawn_.erase(it);
  }
  fresh_ = false;
  return damage;
}

}  // namespace homerig
