#pragma once
// The objects of a screen: their definitions (parsed from screen files, checked once) and the live
// objects built from them.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object_style.h"
#include "platform/physics_types.h"

namespace homerig {

enum class ObjectKind { Panel, Text, Button, Input, Bar, Image, Body };

std::string_view kind_name(ObjectKind kind);
bool parse_kind(std::string_view text, ObjectKind& out);

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

// An object of a screen by its slot (see ObjectDef): how a definition refers to an object before
// the screen is open.
struct ObjectSlot {
  std::size_t index = 0;
  bool operator==(const ObjectSlot&) const = default;
};

// The operation an "on_tap" or "on_edit" names, as the loader found it: the component's place in
// its screen's component list and the operation's place in that component type's schema.
struct OpTarget {
  std::size_t component = 0;
  std::size_t op = 0;
};

// The physics of an object of kind body, as its file gives it (docs/screens.md, "Bodies"). A body
// inside another body is a part of it: `position` is then relative to that body, and the part
// moves with it.
struct BodySpec {
  BodyType type = BodyType::Static;
  Vec2 position;
  Vec2 size{1.0f, 1.0f};  // a side of 0: no box of its own
  Vec2 velocity;
  float mass = 1.0f;
  float gravity_scale = 1.0f;
  bool sensor = false;
  bool is_template = false;  // only copied: not drawn, not simulated, not found by id
};

// One object of a screen file. Its place among the screen's objects (its slot) counts depth first,
// as the file lists them: an object, then its children, then the object after it.
struct ObjectDef {
  std::string id;
  ObjectKind kind = ObjectKind::Panel;
  std::string text;
  std::string image;
  Rect rect;
  bool visible = true;
  float fill = 0.0f;
  std::string on_tap;               // "component-id.Operation" or empty
  std::string on_edit;              // "component-id.Operation" or empty
  std::optional<OpTarget> tap_op;   // what on_tap names; empty when on_tap is
  std::optional<OpTarget> edit_op;  // what on_edit names; empty when on_edit is
  ObjectStyle style;                // for the drawing platform; the logic never reads it
  BodySpec body;                    // kind body only
  std::vector<ObjectDef> children;
};

class Component;

// The longest prefix of `text` that fits in `max_bytes` without cutting a UTF-8 character.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

// A live object of the open screen. Owned by its LiveScreen; destroyed when the screen closes, so
// nothing may keep a pointer to it past that.
class ScreenObject {
 public:
  // `def` must outlive the object (the style is read from it). A copy of a template takes the
  // template's definition with `copy_suffix` ("#3") after every id of the tree.
  ScreenObject(const ObjectDef& def, ScreenObject* parent, std::string_view copy_suffix = {});

  const std::string& id() const { return id_; }
  ObjectKind kind() const { return kind_; }
  ScreenObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<ScreenObject>>& children() const { return children_; }
  std::vector<std::unique_ptr<ScreenObject>>& children() { return children_; }

  // The object's own shown flag; a child of a hidden panel may still be shown. The objects of a
  // template are never shown: only its copies are.
  bool shown() const { return shown_ && !in_template_; }
  void set_shown(bool shown) { shown_ = shown; }
  // Shown, and every enclosing panel shown too: what a player can see and tap.
  bool visible_in_tree() const;

  // A look, not a lock: a component that knows a control can do nothing now marks it, the
  // window draws it dimmed, and a tap still runs its binding (which refuses as it always does).
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled) { enabled_ = enabled; }

  // The most bytes an input takes (0: as many as the field holds). Typing stops at the limit,
  // never inside a UTF-8 character.
  std::size_t max_bytes() const { return max_bytes_; }
  void set_max_bytes(std::size_t bytes) { max_bytes_ = bytes; }

  const std::string& text() const { return text_; }
  void set_text(std::string_view text);
  const std::string& image() const { return image_; }
  void set_image(std::string_view image) { image_ = std::string(image); }
  float fill() const { return fill_; }
  void set_fill(float fill) { fill_ = fill; }
  const Rect& rect() const { return rect_; }
  void set_rect(const Rect& rect) { rect_ = rect; }
  // A body's turn in degrees, counter-clockwise, for the drawing (0 for every other object).
  float angle() const { return angle_; }
  void set_angle(float degrees) { angle_ = degrees; }
  // A template body or an object inside one.
  bool in_template() const { return in_template_; }
  const ObjectStyle& style() const { return *style_; }

  // Bindings resolved when the screen was built: the operation run by a tap or an edit.
  std::function<void()> tap_binding;
  std::function<void()> edit_binding;
  // Listeners components add while the screen lives; run after the binding.
  std::vector<std::function<void()>> tap_listeners;

  // Bumped on every change of text, so a drawing platform can cache layouts.
  unsigned revision() const { return revision_; }

 private:
  std::string id_;
  ObjectKind kind_;
  ScreenObject* parent_;
  bool shown_;
  std::string text_;
  std::string image_;
  float fill_;
  Rect rect_;
  float angle_ = 0.0f;
  bool in_template_;
  const ObjectStyle* style_;
  unsigned revision_ = 0;
  bool enabled_ = true;
  std::size_t max_bytes_ = 0;
  std::vector<std::unique_ptr<ScreenObject>> children_;
};

// `object` and every object under it, depth first, as slots count them.
void list_depth_first(ScreenObject& object, std::vector<ScreenObject*>& out);

}  // namespace homerig
