/*
 * Builds a live object tree from a parsed definition, one ScreenObject per ObjectDef. A parent
 * owns its children, which point back up to it, and visibility is worked out along those upward
 * links. Style is not copied but read through a pointer into the definition.
 */
#include "engine/screen_object.h"

#include <array>
#include <utility>

namespace homerig {

namespace {
constexpr std::array<std::pair<ObjectKind, std::string_view>, 7> kKindNames{{
    {ObjectKind::Panel, "panel"},
    {ObjectKind::Text, "text"},
    {ObjectKind::Button, "button"},
    {ObjectKind::Input, "input"},
    {ObjectKind::Bar, "bar"},
    {ObjectKind::Image, "image"},
    {ObjectKind::Body, "body"},
}};
}  // namespace

std::string_view kind_name(ObjectKind kind) {
  for (const auto& [k, name] : kKindNames)
    if (k == kind) return name;
  return "?";
}

// An unknown name leaves `out` as it was.
bool parse_kind(std::string_view text, ObjectKind& out) {
  for (const auto& [k, name] : kKindNames) {
    if (name == text) {
      out = k;
      return true;
    }
  }
  return false;
}

// A suffix marks a copy: with "#3", "crate" becomes "crate#3", children included, and in_template_
// is false, so the copy can be shown. Without one, the template mark passes down from the parent
// to the whole subtree.
ScreenObject::ScreenObject(const ObjectDef& def, ScreenObject* parent, std::string_view copy_suffix)
    : id_(def.id + std::string(copy_suffix)),
      kind_(def.kind),
      parent_(parent),
      shown_(def.visible),
      text_(def.text),
      image_(def.image),
      fill_(def.fill),
      rect_(def.rect),
      in_template_(copy_suffix.empty() &&
                   (def.body.is_template || (parent != nullptr && parent->in_template_))),
      style_(&def.style) {
  children_.reserve(def.children.size());
  for (const ObjectDef& child : def.children)
    children_.push_back(std::make_unique<ScreenObject>(child, this, copy_suffix));
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // For "aé" (61 C3 A9) and a limit of 2, text[2] is a continuation byte, so end drops to 1 and
  // "a" is left.
  std::size_t end = max_bytes;
  // Back off the continuation bytes (10xxxxxx) of a character the limit would cut.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

bool ScreenObject::visible_in_tree() const {
  for (const ScreenObject* o = this; o != nullptr; o = o->parent_)
    if (!o->shown()) return false;
  return true;
}

void ScreenObject::set_text(std::string_view text) {
  // Equal text must not raise the revision, or cached layouts would be rebuilt for nothing.
  if (text_ == text) return;
  text_.assign(text.data(), text.size());
  ++revision_;
}

void list_depth_first(ScreenObject& object, std::vector<ScreenObject*>& out) {
  out.push_back(&object);
  for (const auto& child : object.children()) list_depth_first(*child, out);
}

}  // namespace homerig
