/*
 * Keeps a flat snapshot of the object tree, one entry per object in drawing order, and compares a
 * later tree with it. Both passes use the same walk, so entry i belongs to the i-th object
 * visited. differs() only reads; the snapshot moves on when take() is called.
 */
#include "window/screen_signature.h"

namespace homerig {

namespace {

bool same_rect(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Calls `visit` on every object in drawing order until it returns false; false when it stopped.
template <typename Visit>
bool walk(const std::vector<std::unique_ptr<ScreenObject>>& objects, Visit& visit) {
  for (const auto& o : objects) {
    if (!visit(*o)) return false;
    if (!walk(o->children(), visit)) return false;
  }
  return true;
}

}  // namespace

bool ScreenSignature::Entry::same(const ScreenObject& o) const {
  // The object is compared by address and never read through the stored pointer, so an entry may
  // outlive its object.
  return object == &o && revision == o.revision() && shown == o.shown() && enabled == o.enabled() &&
         fill == o.fill() && angle == o.angle() && same_rect(rect, o.rect()) && image == o.image();
}

bool ScreenSignature::differs(std::uint64_t opened,
                              const std::vector<std::unique_ptr<ScreenObject>>* roots) const {
  if (!taken_ || opened != opened_ || (roots != nullptr) != had_screen_) return true;
  if (!roots) return false;
  std::size_t i = 0;
  auto check = [&](const ScreenObject& o) {
    if (i >= entries_.size() || !entries_[i].same(o)) return false;
    ++i;
    return true;
  };
  // A tree that lost its last objects passes every check, so the count must match too: three
  // entries against two visited objects is a difference.
  return !walk(*roots, check) || i != entries_.size();
}

void ScreenSignature::take(std::uint64_t opened,
                           const std::vector<std::unique_ptr<ScreenObject>>* roots) {
  taken_ = true;
  opened_ = opened;
  had_screen_ = roots != nullptr;
  std::size_t i = 0;
  auto keep = [&](const ScreenObject& o) {
    if (i == entries_.size()) entries_.emplace_back();
    Entry& e = entries_[i++];
    e.object = &o;
    e.revision = o.revision();
    e.shown = o.shown();
    e.enabled = o.enabled();
    e.fill = o.fill();
    e.angle = o.angle();
    e.rect = o.rect();
    if (e.image != o.image()) e.image = o.image();
    return true;
  };
  if (roots) walk(*roots, keep);
  // Drops entries left from a larger tree; without roots i is 0 and the list empties.
  entries_.resize(i);
}

}  // namespace homerig
