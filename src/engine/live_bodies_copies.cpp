// The copies of templates: their objects, bodies and components, their taps, their removal.

#include <algorithm>

#include "engine/live_bodies.h"
#include "wire/assert.h"

namespace homerig {

namespace {

// Counts an object definition together with its descendants, for checking a copy against its
// template: one with two children, one of which has a child itself, gives 1 + 1 + 2 = 4.
std::size_t tree_size(const ObjectDef& def) {
  std::size_t n = 1;
  for (const ObjectDef& c : def.children) n += tree_size(c);
  return n;
}

}  // namespace

ScreenObject* LiveBodies::spawn(const ScreenObject* pattern, Vec2 position) {
  Template* t = nullptr;
  for (const auto& each : templates_)
    if (each->object == pattern) t = each.get();
  // A copy needs the component list and types, so nothing is spawned before by_place_ is set.
  if (!t || !by_place_) return nullptr;
  // The number goes up before use, so the first copy is "#1". Removal leaves the count alone, so a
  // removed copy's id is not handed out again.
  const std::string suffix = "#" + std::to_string(++t->spawned);
  ScreenObject* parent = t->object->parent();
  auto& siblings = parent ? parent->children() : roots_;
  // Copies stand after their template, in spawn order, so they draw where it would.
  const auto at = std::find_if(siblings.begin(), siblings.end(),
                               [&](const auto& o) { return o.get() == t->object; });
  HOMERIG_ASSERT(at != siblings.end(), "a template outside its parent");
  const auto live = copies_of(t->object->id()).value_or(0);
  auto made = std::make_unique<ScreenObject>(*t->def, parent, suffix);
  ScreenObject* root = made.get();
  siblings.insert(at + 1 + live, std::move(made));

  auto copy = std::make_unique<Copy>();
  copy->of = t;
  // Depth-first order makes objects[k] the counterpart of slot first_slot + k. The shape owners,
  // the parts and the slot table below all index by that offset.
  list_depth_first(*root, copy->objects);
  HOMERIG_ASSERT(copy->objects.size() == tree_size(*t->def), "a copy unlike its template");
  for (ScreenObject* o : copy->objects) copy_ids_[o->id()] = o;
  for (std::size_t owner : t->shape_owners) copy->tags.push_back(tag_for(copy->objects[owner]));
  copy->body = world_->copy(t->body, position, 0.0f, copy->tags);
  // Taken by value, so the copy keeps the template's drawing anchor while its own id and pattern
  // flag change.
  Body body = bodies_.at(t->object);
  body.pattern = false;
  body.id = copy->body;
  bodies_[root] = body;
  for (auto [offset, part] : t->parts) {
    part.pattern = false;
    part.id = copy->body;
    bodies_[copy->objects[offset]] = part;
  }
  moving_.push_back(root);
  Copy& c = *copy;
  copies_.push_back(std::move(copy));

  // A private slot table in which the template's range points at the copy: with first_slot 5 and
  // three objects, slots 5 to 7 are replaced. References inside the template then reach the copy,
  // and others still reach the screen's objects.
  std::vector<ScreenObject*> slots = by_slot_;
  for (std::size_t k = 0; k < c.objects.size(); ++k) slots[t->first_slot + k] = c.objects[k];
  make_components(c, slots);
  bind_copy(*t->def, *root, c);
  draw_bodies();
  // Copied into a local: on_open may spawn further copies.
  std::vector<Component*> opening;
  for (const auto& component : c.components) opening.push_back(component.get());
  for (Component* component : opening) component->on_open();
  return root;
}

void LiveBodies::make_components(Copy& copy, std::vector<ScreenObject*>& slots) {
  const SlotObjects objects(slots, context_.animator, this);
  // What follows the template's id is the copy's suffix: "T#3" with template "T" leaves "#3",
  // which each component id gets too.
  const std::string suffix = copy.objects.front()->id().substr(copy.of->object->id().size());
  for (std::size_t place : copy.of->components) {
    const ComponentDef& def = def_.components[place];
    const ComponentType& type = *(*types_)[place];
    std::unique_ptr<Component> made = type.make();
    made->attach(context_, def.id + suffix);
    made->set_type_name(def.type);
    for (const FieldDef& f : def.fields) type.fields[f.spec].assign(*made, f.value, objects);
    copy.components.push_back(std::move(made));
  }
}

// Needs make_components to have run, since copy.components[k] is matched with of->components[k]. A
// binding to a component outside the template stays on the screen's own.
void LiveBodies::bind_copy(const ObjectDef& def, ScreenObject& object, Copy& copy) {
  auto bind = [&](const OpTarget& target) -> std::function<void()> {
    Component* c = (*by_place_)[target.component];
    const auto& places = copy.of->components;
    for (std::size_t k = 0; k < places.size(); ++k)
      if (places[k] == target.component) c = copy.components[k].get();
    const OpSpec* op = &(*types_)[target.component]->ops[target.op];
    return [c, op] { op->call(*c); };
  };
  if (def.tap_op) object.tap_binding = bind(*def.tap_op);
  if (def.edit_op) object.edit_binding = bind(*def.edit_op);
  for (std::size_t i = 0; i < def.children.size(); ++i)
    bind_copy(def.children[i], *object.children()[i], copy);
}

void LiveBodies::remove_gone() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    Copy& c = **it;
    if (!c.gone) {
      ++it;
      continue;
    }
    // Done while c.components is still filled, because its pointers tell which listeners to drop,
    // whichever object they listen to.
    for (auto& [object, list] : listeners_) {
      std::erase_if(list, [&](const Listening& l) {
        return std::any_of(c.components.begin(), c.components.end(),
                           [&](const auto& component) { return component.get() == l.owner; });
      });
    }
    c.components.clear();
    // Tags are indexes into shapes_, so entries are nulled rather than erased, which would shift
    // the other tags.
    for (ShapeTag tag : c.tags) shapes_[tag] = nullptr;
    // The ids are read from the objects, so this has to come before the root is erased from its
    // siblings, which destroys the tree.
    for (ScreenObject* o : c.objects) {
      copy_ids_.erase(o->id());
      bodies_.erase(o);
      listeners_.erase(o);
    }
    ScreenObject* root = c.objects.front();
    std::erase(moving_, root);
    if (world_->exists(c.body)) world_->remove(c.body);
    auto& siblings = root->parent() ? root->parent()->children() : roots_;
    std::erase_if(siblings, [&](const auto& o) { return o.get() == root; });
    it = copies_.erase(it);
  }
}

}  // namespace homerig
