/*
 * Finds the button a key stands for by testing which shown buttons and text fields a click at
 * their centre would hit. collect walks the object tree into a Reach, and key_target chooses from
 * its buttons by the key; during typing, confirm_beside narrows the choice to the field's later
 * siblings. Nothing is kept between calls, and the pointers gathered are valid only while the tree
 * stands unchanged.
 */
#include "window/key_targets.h"

#include "window/tap_target.h"

namespace homerig {

namespace {

using Roots = std::vector<std::unique_ptr<ScreenObject>>;

struct Reach {
  std::vector<const ScreenObject*> buttons;  // in drawing order
  bool input = false;
};

// Shown objects whose centre a click would reach (not covered by a dialog or a picture).
void collect(const Roots& roots, const Roots& objects, float x0, float y0, Reach& reach) {
  for (const auto& o : objects) {
    // Skipping a hidden object skips its whole subtree, so shown children of a hidden panel are
    // not reached either.
    if (!o->shown()) continue;
    const Rect& r = o->rect();
    // Rects are relative to the parent, whose corner is x0, y0: a child at x 20, 100 wide, in a
    // parent at 50 has its centre at 50 + 20 + 50 = 120.
    const float cx = x0 + r.x + r.w * 0.5f, cy = y0 + r.y + r.h * 0.5f;
    const bool button = o->kind() == ObjectKind::Button;
    const bool input = o->kind() == ObjectKind::Input;
    if ((button || input) && topmost_at(roots, cx, cy) == o.get()) {
      if (button) reach.buttons.push_back(o.get());
      if (input) reach.input = true;
    }
    collect(roots, o->children(), x0 + r.x, y0 + r.y, reach);
  }
}

const ScreenObject* find_id(const Roots& objects, std::string_view id) {
  for (const auto& o : objects) {
    if (o->id() == id) return o.get();
    if (const ScreenObject* inner = find_id(o->children(), id)) return inner;
  }
  return nullptr;
}

bool reachable(const Reach& reach, const ScreenObject* o) {
  for (const ScreenObject* b : reach.buttons)
    if (b == o) return true;
  return false;
}

std::optional<std::string> confirm_beside(const Roots& roots, const Reach& reach,
                                          std::string_view field_id) {
  const ScreenObject* field = find_id(roots, field_id);
  if (!field) return std::nullopt;
  // A field without a parent has the roots as its siblings.
  const Roots& siblings = field->parent() ? field->parent()->children() : roots;
  bool after = false;
  for (const auto& o : siblings) {
    if (o.get() == field) {
      after = true;
    } else if (after && o->kind() == ObjectKind::Button && reachable(reach, o.get())) {
      return o->id();
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> key_target(const Roots& roots, ScreenKey key,
                                      std::string_view typing_in) {
  Reach reach;
  collect(roots, roots, 0.0f, 0.0f, reach);
  std::vector<const ScreenObject*> others;  // every reachable control but "back"
  for (const ScreenObject* b : reach.buttons) {
    if (key == ScreenKey::Back && b->id() == kBackControlId) return b->id();
    if (b->id() != kBackControlId) others.push_back(b);
  }
  if (key == ScreenKey::Back) {
    // With two buttons in reach, or one beside a text field, Escape has no clear meaning and finds
    // nothing.
    if (!reach.input && reach.buttons.size() == 1) return reach.buttons.front()->id();
    return std::nullopt;
  }
  if (!typing_in.empty()) return confirm_beside(roots, reach, typing_in);
  // "back" and "ok" in reach give "ok"; "back", "a" and "b" give nothing, as two candidates
  // remain.
  if (others.size() == 1) return others.front()->id();
  return std::nullopt;
}

}  // namespace homerig
