#pragma once
// The bodies of the open screen in one physics world: every body object of the screen file, the
// copies of its templates (objects, bodies and components of their own), the contact listeners,
// and the drawing of each body where its physics puts it.
//
// A body object is a root body, or a part of the nearest body it lies in: a part is one more box
// of its body, placed by its `position` relative to that body. Contacts name the objects whose
// boxes touch. The K-th copy (1, 2, ... in spawn order since the screen opened) of template T is
// the live body "T#K", every object inside it "C#K"; a component whose body references name the
// template runs once per copy instead of once for the screen, on its copy's objects, and goes
// with its copy.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/body_ref.h"
#include "engine/context.h"
#include "engine/schema.h"
#include "engine/screen_def.h"
#include "platform/physics.h"

namespace homerig {

// Canvas units a world unit covers: a body's drawing moves by its displacement times this (the
// canvas' y grows downwards, the world's upwards).
inline constexpr float kCanvasPerWorldUnit = 96.0f;

struct BodyState {
  Vec2 position;
  Vec2 velocity;
  float angle = 0.0f;  // degrees, counter-clockwise
};

class LiveBodies final : private PhysicsListener {
 public:
  // Adds every body object of `roots` (the live tree of `def`, by slot in `by_slot`) to a world of
  // `context.physics`; a screen without bodies makes no world. `roots` is where copies of
  // top-level templates go. Everything passed outlives this object.
  LiveBodies(const ScreenDef& def, std::vector<std::unique_ptr<ScreenObject>>& roots,
             const std::vector<ScreenObject*>& by_slot, const Context& context);
  ~LiveBodies() override;
  LiveBodies(const LiveBodies&) = delete;
  LiveBodies& operator=(const LiveBodies&) = delete;

  // The template whose objects hold the object in `slot`, or nullptr.
  const ScreenObject* template_holding(ObjectSlot slot) const;

  // Once the screen's components exist: every component by its place in the file (for the taps
  // of copied objects) with its type, and which of them belong to which template.
  struct TemplateComponent {
    const ScreenObject* pattern;
    std::size_t place;
  };
  void set_components(const std::vector<Component*>& by_place,
                      const std::vector<const ComponentType*>& types,
                      const std::vector<TemplateComponent>& template_components);

  // One frame after the screen's components: the copies' components, the world's step, the
  // contacts it found, the copies whose time has come removed, the drawings moved.
  void frame(float dt);

  // A contact between two live bodies as the engine would report it: a trigger when either is a
  // sensor. Error text when either is not a live body.
  std::optional<std::string> contact(ScreenObject* a, ScreenObject* b);

  // Live bodies (roots or parts; not those of templates).
  bool is_live_body(const ScreenObject* object) const;
  std::optional<BodyState> state(const ScreenObject* object) const;
  // The live copy objects by id, for the screen's find().
  ScreenObject* find_copy(std::string_view id) const;
  // How many copies of the template of that id live; nullopt when it names no template.
  std::optional<int> copies_of(std::string_view template_id) const;
  std::size_t live_copies() const;

  // For BodyRef. Moves of an object that is no live body do nothing.
  void set_position(const ScreenObject* object, Vec2 position);
  void apply_impulse(const ScreenObject* object, Vec2 impulse);
  void rotate_to(const ScreenObject* object, float degrees);
  void remove_after(const ScreenObject* object, double seconds);
  void listen(const ScreenObject* object, const void* owner,
              std::function<void(const BodyContact&)> listener);
  ScreenObject* spawn(const ScreenObject* pattern, Vec2 position);

 private:
  struct Body {
    BodyId id = 0;  // the world's body; a part shares its root's
    Vec2 offset;    // a part's place in its body's frame
    bool part = false;
    bool sensor = false;
    bool pattern = false;  // of a template
    Rect anchor_rect;      // the drawing where the body stands at anchor_position
    Vec2 anchor_position;
  };

  struct Template {
    ScreenObject* object = nullptr;
    const ObjectDef* def = nullptr;
    std::size_t first_slot = 0, end_slot = 0;
    BodyId body = 0;
    // For each shape of the template body, the object it belongs to, as its slot - first_slot.
    std::vector<std::size_t> shape_owners;
    // The parts, by slot - first_slot, as a copy's parts are entered (id still to fill in).
    std::vector<std::pair<std::size_t, Body>> parts;
    std::vector<std::size_t> components;  // places of the components each copy gets
    int spawned = 0;
  };

  struct Copy {
    Template* of = nullptr;
    std::vector<ScreenObject*> objects;  // by slot - first_slot of the template; [0] is the body
    std::vector<ShapeTag> tags;
    BodyId body = 0;
    std::vector<std::unique_ptr<Component>> components;  // in the order of of->components
    bool gone = false;
  };

  struct Listening {
    const void* owner;
    std::function<void(const BodyContact&)> call;
  };

  void add_tree(const ObjectDef& def, ScreenObject& object, std::size_t& slot);
  void add_body(const ObjectDef& def, ScreenObject& object, std::size_t& slot);
  void collect_parts(const std::vector<ObjectDef>& defs, ScreenObject& parent, Vec2 offset,
                     std::size_t& slot, BodyDef& body, std::vector<ScreenObject*>& owners,
                     std::vector<std::size_t>* owner_slots, std::size_t first_slot);
  ShapeTag tag_for(ScreenObject* object);
  const Body* body_of(const ScreenObject* object) const;
  void make_components(Copy& copy, std::vector<ScreenObject*>& slots);
  void bind_copy(const ObjectDef& def, ScreenObject& object, Copy& copy);
  void remove_gone();
  void draw_bodies();
  void deliver(ScreenObject* a, ScreenObject* b, ContactKind kind);

  // PhysicsListener
  void begin_contact(ShapeTag a, ShapeTag b, ContactKind kind) override;
  void removed(BodyId body) override;

  const ScreenDef& def_;
  std::vector<std::unique_ptr<ScreenObject>>& roots_;
  const std::vector<ScreenObject*>& by_slot_;
  Context context_;
  std::unique_ptr<PhysicsWorld> world_;
  std::unordered_map<const ScreenObject*, Body> bodies_;
  std::vector<ScreenObject*> moving_;  // live root bodies, whose drawing follows the world
  std::vector<ScreenObject*> shapes_;  // the object of each tag; null once its copy is gone
  std::vector<std::unique_ptr<Template>> templates_;
  std::vector<std::unique_ptr<Copy>> copies_;  // in spawn order
  std::unordered_map<std::string, ScreenObject*> copy_ids_;
  std::unordered_map<const ScreenObject*, std::vector<Listening>> listeners_;
  const std::vector<Component*>* by_place_ = nullptr;
  const std::vector<const ComponentType*>* types_ = nullptr;
};

}  // namespace homerig
