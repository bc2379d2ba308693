/*
 * Ties the objects of a screen to bodies in a physics world. Building walks definitions and
 * objects in step and turns each outermost body object, with its subtree, into one world body or
 * one template. Calls through BodyRef look the object up in bodies_ and act on its world body;
 * contacts come back as shape tags, which lead to objects and their listeners. A frame runs the
 * copies' components, steps the world, then redraws from the new positions.
 */
#include "engine/live_bodies.h"

#include <algorithm>

#include "engine/body_ref.h"
#include "engine/object_ref.h"
#include "wire/assert.h"

namespace homerig {

// One slot count runs on across all roots, so a slot is an object's depth-first place in the whole
// screen. Templates keep pointers into `def`, which must outlive them.
LiveBodies::LiveBodies(const ScreenDef& def, std::vector<std::unique_ptr<ScreenObject>>& roots,
                       const std::vector<ScreenObject*>& by_slot, const Context& context)
    : def_(def), roots_(roots), by_slot_(by_slot), context_(context) {
  std::size_t slot = 0;
  for (std::size_t i = 0; i < def.objects.size(); ++i) add_tree(def.objects[i], *roots[i], slot);
}

LiveBodies::~LiveBodies() {
  // Components first: their flows may still hold references to the copies' objects.
  copies_.clear();
  // The world goes after the copies' components, whose body references lead to it through this
  // object.
  world_.reset();
}

// A body takes its whole subtree: add_body() moves `slot` past the descendants. Walking on into
// them here would count them twice and give nested bodies a world body of their own.
void LiveBodies::add_tree(const ObjectDef& def, ScreenObject& object, std::size_t& slot) {
  if (def.kind == ObjectKind::Body) {
    add_body(def, object, slot);
    return;
  }
  ++slot;
  for (std::size_t i = 0; i < def.children.size(); ++i)
    add_tree(def.children[i], *object.children()[i], slot);
}

// Gathers the shapes found under a body into that one body, with offsets measured from its root.
// Plain objects pass the offset on unchanged; a part at (1, 0) holding another at (0, 2) puts the
// inner one at (1, 2).
void LiveBodies::collect_parts(const std::vector<ObjectDef>& defs, ScreenObject& parent,
                               Vec2 offset, std::size_t& slot, BodyDef& body,
                               std::vector<ScreenObject*>& owners,
                               std::vector<std::size_t>* owner_slots, std::size_t first_slot) {
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const ObjectDef& d = defs[i];
    ScreenObject& o = *parent.children()[i];
    const std::size_t here = slot++;
    Vec2 inner = offset;
    if (d.kind == ObjectKind::Body) {
      inner = {offset.x + d.body.position.x, offset.y + d.body.position.y};
      // Shapes and owners must grow together, since add_body() pairs them by index. A part without
      // a positive width and height gets no shape, but still gets its entry in bodies_.
      if (d.body.size.x > 0 && d.body.size.y > 0) {
        body.shapes.push_back({0, inner, d.body.size, d.body.mass, d.body.sensor});
        owners.push_back(&o);
        if (owner_slots) owner_slots->push_back(here - first_slot);
      }
      Body part;
      part.offset = inner;
      part.part = true;
      part.sensor = d.body.sensor;
      bodies_[&o] = part;
    }
    collect_parts(d.children, o, inner, slot, body, owners, owner_slots, first_slot);
  }
}

void LiveBodies::add_body(const ObjectDef& def, ScreenObject& object, std::size_t& slot) {
  HOMERIG_ASSERT(context_.physics, "a screen with bodies, but the context has no physics");
  if (!world_) {
    world_ = context_.physics->make_world();
    world_->set_listener(this);
  }
  const BodySpec& spec = def.body;
  const std::size_t first = slot++;
  BodyDef body{spec.type, spec.position, 0.0f, spec.velocity, spec.gravity_scale, {}};
  std::vector<ScreenObject*> owners;
  std::vector<std::size_t> owner_slots;
  if (spec.size.x > 0 && spec.size.y > 0) {
    body.shapes.push_back({0, {}, spec.size, spec.mass, spec.sensor});
    owners.push_back(&object);
    owner_slots.push_back(0);
  }
  collect_parts(def.children, object, {}, slot, body, owners, &owner_slots, first);
  Body root;
  root.sensor = spec.sensor;
  root.anchor_rect = def.rect;
  root.anchor_position = spec.position;
  std::vector<ScreenObject*> tree;
  list_depth_first(object, tree);
  if (spec.is_template) {
    auto t = std::make_unique<Template>();
    t->object = &object;
    t->def = &def;
    t->first_slot = first;
    t->end_slot = slot;
    t->body = world_->add_template(body);
    t->shape_owners = std::move(owner_slots);
    for (std::size_t k = 1; k < tree.size(); ++k) {
      auto it = bodies_.find(tree[k]);
      if (it == bodies_.end()) continue;
      // Saved before the pattern flag is set, so the saved part describes a live one, while the
      // template's own entry is hidden from body_of().
      t->parts.emplace_back(k, it->second);
      it->second.pattern = true;
    }
    root.pattern = true;
    root.id = t->body;
    bodies_[&object] = root;
    templates_.push_back(std::move(t));
    return;
  }
  // The tag is the owner's index in shapes_, which is how begin_contact() finds the object again.
  // A template's shapes get no tag here; their owners are kept as slots counted from the
  // template's root, so a root at slot 7 and a part at slot 9 give 0 and 2.
  for (std::size_t i = 0; i < owners.size(); ++i) body.shapes[i].tag = tag_for(owners[i]);
  root.id = world_->add(body);
  bodies_[&object] = root;
  // The parts were entered before the body had an id. They take the root's, so a move asked of a
  // part acts on the whole body.
  for (std::size_t k = 1; k < tree.size(); ++k)
    if (auto it = bodies_.find(tree[k]); it != bodies_.end()) it->second.id = root.id;
  moving_.push_back(&object);
}

ShapeTag LiveBodies::tag_for(ScreenObject* object) {
  shapes_.push_back(object);
  return static_cast<ShapeTag>(shapes_.size() - 1);
}

const ScreenObject* LiveBodies::template_holding(ObjectSlot slot) const {
  // end_slot is one past the last descendant: a template at slot 3 with two descendants covers
  // slots 3 to 5.
  for (const auto& t : templates_)
    if (slot.index >= t->first_slot && slot.index < t->end_slot) return t->object;
  return nullptr;
}

void LiveBodies::set_components(const std::vector<Component*>& by_place,
                                const std::vector<const ComponentType*>& types,
                                const std::vector<TemplateComponent>& template_components) {
  by_place_ = &by_place;
  types_ = &types;
  for (const TemplateComponent& tc : template_components)
    for (const auto& t : templates_)
      if (t->object == tc.pattern) t->components.push_back(tc.place);
}

// A template's objects count as no body here, so state() gives nothing for them and the moves
// leave them alone.
const LiveBodies::Body* LiveBodies::body_of(const ScreenObject* object) const {
  auto it = bodies_.find(object);
  if (it == bodies_.end() || it->second.pattern) return nullptr;
  return &it->second;
}

bool LiveBodies::is_live_body(const ScreenObject* object) const { return body_of(object); }

std::optional<BodyState> LiveBodies::state(const ScreenObject* object) const {
  const Body* b = body_of(object);
  if (!b) return std::nullopt;
  BodyState s;
  s.position = b->part ? world_->world_point(b->id, b->offset) : world_->position(b->id);
  s.velocity = world_->velocity(b->id);
  s.angle = world_->angle(b->id);
  return s;
}

void LiveBodies::set_position(const ScreenObject* object, Vec2 position) {
  const Body* b = body_of(object);
  if (!b) return;
  // The world places a body by its origin, so the part's distance from it is taken off first. With
  // the origin at (2, 1) and the part at (3, 1), asking for (5, 5) puts the origin at (4, 5).
  if (b->part) {
    const Vec2 at = world_->world_point(b->id, b->offset);
    const Vec2 origin = world_->position(b->id);
    position = {position.x - (at.x - origin.x), position.y - (at.y - origin.y)};
  }
  world_->set_position(b->id, position);
}

void LiveBodies::apply_impulse(const ScreenObject* object, Vec2 impulse) {
  if (const Body* b = body_of(object)) world_->apply_impulse(b->id, impulse);
}

void LiveBodies::rotate_to(const ScreenObject* object, float degrees) {
  if (const Body* b = body_of(object)) world_->rotate_to(b->id, degrees);
}

void LiveBodies::remove_after(const ScreenObject* object, double seconds) {
  const Body* b = body_of(object);
  if (!b) return;
  // Only copies are searched, so a body defined directly on the screen stays. The world does the
  // waiting.
  for (const auto& c : copies_)
    if (!c->gone && c->body == b->id) world_->remove_after(c->body, seconds);
}

void LiveBodies::listen(const ScreenObject* object, const void* owner,
                        std::function<void(const BodyContact&)> listener) {
  if (object) listeners_[object].push_back({owner, std::move(listener)});
}

ScreenObject* LiveBodies::find_copy(std::string_view id) const {
  auto it = copy_ids_.find(std::string(id));
  return it == copy_ids_.end() ? nullptr : it->second;
}

std::optional<int> LiveBodies::copies_of(std::string_view template_id) const {
  for (const auto& t : templates_) {
    if (t->object->id() != template_id) continue;
    int n = 0;
    for (const auto& c : copies_) n += (c->of == t.get() && !c->gone) ? 1 : 0;
    return n;
  }
  return std::nullopt;
}

std::size_t LiveBodies::live_copies() const {
  return static_cast<std::size_t>(
      std::count_if(copies_.begin(), copies_.end(), [](const auto& c) { return !c->gone; }));
}

void LiveBodies::frame(float dt) {
  // Index loops: a copy's component may spawn copies.
  for (std::size_t i = 0; i < copies_.size(); ++i) {
    Copy& c = *copies_[i];
    if (c.gone) continue;
    for (std::size_t k = 0; k < c.components.size(); ++k) c.components[k]->frame(dt);
  }
  if (world_) world_->step(dt);
  // Copies marked during the step are dealt with before drawing, and drawing follows the step so
  // that it shows this frame's positions.
  remove_gone();
  draw_bodies();
  for (const auto& c : copies_)
    for (const auto& component : c->components) component->prune_flows();
}

void LiveBodies::draw_bodies() {
  for (ScreenObject* o : moving_) {
    const Body& b = bodies_.at(o);
    const Vec2 p = world_->position(b.id);
    // Starts from the anchor each frame, so rounding does not add up. The y axes run opposite
    // ways: a body 2 units above its anchor has 2 * kCanvasPerWorldUnit taken from y.
    Rect r = b.anchor_rect;
    r.x += (p.x - b.anchor_position.x) * kCanvasPerWorldUnit;
    r.y -= (p.y - b.anchor_position.y) * kCanvasPerWorldUnit;
    o->set_rect(r);
    o->set_angle(world_->angle(b.id));
  }
}

std::optional<std::string> LiveBodies::contact(ScreenObject* a, ScreenObject* b) {
  for (ScreenObject* o : {a, b})
    if (!o || !is_live_body(o))
      return "\"" + (o ? o->id() : std::string("?")) + "\" is not a live body";
  const bool trigger = bodies_.at(a).sensor || bodies_.at(b).sensor;
  deliver(a, b, trigger ? ContactKind::Trigger : ContactKind::Collision);
  return std::nullopt;
}

void LiveBodies::deliver(ScreenObject* a, ScreenObject* b, ContactKind kind) {
  auto tell = [&](ScreenObject* self, ScreenObject* other) {
    auto it = listeners_.find(self);
    if (it == listeners_.end()) return;
    // A copy: a listener may add listeners.
    const std::vector<Listening> list = it->second;
    for (const Listening& l : list) l.call(BodyContact{other, kind});
  };
  tell(a, b);
  tell(b, a);
}

void LiveBodies::begin_contact(ShapeTag a, ShapeTag b, ContactKind kind) {
  ScreenObject* oa = a < shapes_.size() ? shapes_[a] : nullptr;
  ScreenObject* ob = b < shapes_.size() ? shapes_[b] : nullptr;
  if (oa && ob) deliver(oa, ob, kind);
}

void LiveBodies::removed(BodyId body) {
  // Only marks the copy, which leaves copies_ unchanged for a loop that may be running over it;
  // frame() and the counts skip marked copies.
  for (const auto& c : copies_)
    if (c->body == body) c->gone = true;
}

// The body references' operations, beside the bodies they act on.
namespace {
std::optional<BodyState> state_of(const ScreenObject* object, const LiveBodies* bodies) {
  if (!object || !bodies) return std::nullopt;
  return bodies->state(object);
}
}  // namespace

Vec2 BodyRef::position() const {
  const auto s = state_of(object_, bodies_);
  return s ? s->position : Vec2{};
}

Vec2 BodyRef::velocity() const {
  const auto s = state_of(object_, bodies_);
  return s ? s->velocity : Vec2{};
}

float BodyRef::angle() const {
  const auto s = state_of(object_, bodies_);
  return s ? s->angle : 0.0f;
}

void BodyRef::set_position(Vec2 position) const {
  if (bound()) bodies_->set_position(object_, position);
}

void BodyRef::apply_impulse(Vec2 impulse) const {
  if (bound()) bodies_->apply_impulse(object_, impulse);
}

void BodyRef::rotate_to(float degrees) const {
  if (bound()) bodies_->rotate_to(object_, degrees);
}

void BodyRef::remove_after(double seconds) const {
  if (bound()) bodies_->remove_after(object_, seconds);
}

void BodyRef::on_contact(const void* owner,
                         std::function<void(const BodyContact&)> listener) const {
  if (bound()) bodies_->listen(object_, owner, std::move(listener));
}

ScreenObject* BodyRef::spawn(const ObjectRef& pattern, Vec2 position) const {
  // Needs the screen's bodies but not an object of its own, hence no bound() check on this
  // reference.
  if (!bodies_ || !pattern.bound()) return nullptr;
  return bodies_->spawn(pattern.get(), position);
}

void SlotObjects::bind_body(BodyRef& target, ObjectSlot slot) const {
  HOMERIG_ASSERT(slot.index < objects_->size(), "a slot past the open screen's objects");
  target = BodyRef((*objects_)[slot.index], bodies_);
}

void unbind_body(BodyRef& target) { target = BodyRef(); }

}  // namespace homerig
