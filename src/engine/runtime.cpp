/*
 * Builds the open screen from its definition and drives it step by step. Frames, taps, edits and
 * contacts run component code first and finish in end_step, which carries out a requested screen
 * change and then hands the store its writes. Screen requests are therefore just noted, and a
 * component is not destroyed by its own request while it runs. Long-lived components belong to the
 * runtime and pass from screen to screen; a closing screen detaches the references it gave them.
 */
#include "engine/runtime.h"

#include <algorithm>
#include <functional>

#include "engine/pref_store.h"
#include "engine/timers.h"
#include "platform/ad_networks.h"
#include "platform/http.h"
#include "platform/services.h"
#include "wire/assert.h"

namespace homerig {

namespace {

// The operation the loader found for `text` ("component-id.Operation"), on the live component.
std::function<void()> bind_op(const OpTarget& target, std::string_view text,
                              const std::vector<Component*>& components,
                              const std::vector<const ComponentType*>& types) {
  HOMERIG_ASSERT(target.component < components.size(), "a binding past the screen's components");
  const ComponentType& type = *types[target.component];
  // For "shop.Buy" the part compared is "Buy". Without a dot, find gives npos, adding 1 wraps it
  // to 0, and the whole text is compared.
  HOMERIG_ASSERT(
      target.op < type.ops.size() && text.substr(text.find('.') + 1) == type.ops[target.op].name,
      "binding \"" + std::string(text) + "\" is not an operation of " + type.name);
  Component* c = components[target.component];
  const OpSpec* op = &type.ops[target.op];
  // The closure holds bare pointers, so the component and its type must outlive each call of the
  // binding.
  return [c, op] { op->call(*c); };
}

void bind_objects(const std::vector<std::unique_ptr<ScreenObject>>& objects,
                  const std::vector<ObjectDef>& defs, const std::vector<Component*>& components,
                  const std::vector<const ComponentType*>& types) {
  // Objects were built from these definitions in the same order, so index i names the same object
  // in both lists at each level.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const ObjectDef& def = defs[i];
    if (def.tap_op) objects[i]->tap_binding = bind_op(*def.tap_op, def.on_tap, components, types);
    if (def.edit_op)
      objects[i]->edit_binding = bind_op(*def.edit_op, def.on_edit, components, types);
    bind_objects(objects[i]->children(), def.children, components, types);
  }
}

// The template a component's body references name, which makes it a component of the template's
// copies; nullptr for a component of the screen.
const ScreenObject* template_named(const ComponentDef& c, const ComponentType& type,
                                   const LiveBodies& bodies) {
  // The first body field that lies in a template decides; later fields are not looked at.
  for (const FieldDef& f : c.fields)
    if (type.fields[f.spec].kind == FieldKind::Body)
      if (const ScreenObject* t = bodies.template_holding(field_value<ObjectSlot>(f.value)))
        return t;
  return nullptr;
}

}  // namespace

LiveScreen::LiveScreen(std::shared_ptr<const ScreenDef> def, const Registry& registry,
                       const Context& context, std::vector<std::unique_ptr<Component>>& long_lived)
    : def_(std::move(def)) {
  roots_.reserve(def_->objects.size());
  for (const ObjectDef& o : def_->objects)
    roots_.push_back(std::make_unique<ScreenObject>(o, nullptr));
  by_slot_.reserve(def_->object_slots.size());
  // The walk must give the objects in the loader's slot order, because by_slot_ is indexed by
  // slot. The check below compares just the sizes.
  for (const auto& root : roots_) list_depth_first(*root, by_slot_);
  HOMERIG_ASSERT(by_slot_.size() == def_->object_slots.size(),
                 "screen \"" + def_->name + "\" has objects the loader gave no slot");
  bodies_ = std::make_unique<LiveBodies>(*def_, roots_, by_slot_, context);
  const SlotObjects objects(by_slot_, context.animator, bodies_.get());
  std::vector<LiveBodies::TemplateComponent> patterns;
  types_.reserve(def_->components.size());
  order_.reserve(def_->components.size());
  for (const ComponentDef& c : def_->components) {
    // The loader checked every type against a registry: this one must be the same.
    const ComponentType* type = registry.find(c.type);
    HOMERIG_ASSERT(type, "component type \"" + c.type + "\" of " + def_->file +
                             " is not in the runtime's registry");
    types_.push_back(type);
    busy_ = busy_ || type->busy;
    Component* live = nullptr;
    // A long-lived component is matched by type name, not by id. One that already exists keeps its
    // fields, as this screen's values are not assigned to it, and it stays out of fresh_, so
    // on_open does not run again.
    if (type->long_lived) {
      for (auto& existing : long_lived)
        if (existing->type_name() == c.type) live = existing.get();
    }
    if (!live) {
      std::unique_ptr<Component> made = type->make();
      made->attach(context, c.id);
      made->set_type_name(c.type);
      for (const FieldDef& f : c.fields) {
        HOMERIG_ASSERT(f.spec < type->fields.size() && type->fields[f.spec].name == f.name,
                       "field \"" + f.name + "\" is not in the runtime's schema of " + c.type);
        type->fields[f.spec].assign(*made, f.value, objects);
      }
      live = made.get();
      if (const ScreenObject* pattern = template_named(c, *type, *bodies_)) {
        // Kept as the pattern of its template's copies; it never runs itself.
        patterns.push_back({pattern, by_place_.size()});
        // Patterns still take a place here, since by_place_ must line up with the definition's
        // components and with types_. Staying out of order_ and fresh_ is what keeps them from
        // running.
        by_place_.push_back(live);
        owned_.push_back(std::move(made));
        continue;
      }
      fresh_.push_back(live);
      if (type->long_lived) {
        // Remembers whose reference fields point into this screen, so the destructor can detach
        // them.
        woke_here_.emplace_back(live, type);
        long_lived.push_back(std::move(made));
      } else {
        owned_.push_back(std::move(made));
      }
    }
    order_.push_back(live);
    by_place_.push_back(live);
  }
  // Bindings name components by place, so all of them must exist by now.
  bind_objects(roots_, def_->objects, by_place_, types_);
  bodies_->set_components(by_place_, types_, patterns);
}

LiveScreen::~LiveScreen() {
  // Long-lived components outlive the objects they were pointed at here; they keep their other
  // fields, and the screens after this one reach them through detached references.
  for (auto [component, type] : woke_here_)
    for (const FieldSpec& field : type->fields) {
      HOMERIG_ASSERT(!is_reference(field.kind) || field.detach,
                     "reference field " + type->name + "." + field.name + " cannot be detached");
      if (field.detach) field.detach(*component);
    }
  // Flows and components go first: they may hold references into the objects.
  order_.clear();
  owned_.clear();
  // Reset by hand while roots_ still stands: members are destroyed after this body, and the
  // copies' components may refer to objects.
  bodies_.reset();
}

ScreenObject* LiveScreen::find(std::string_view id) const {
  auto it = def_->object_slots.find(id);
  // An id such as "T#2" is not in the file's slots, so it is looked up among the copies. The
  // template's own objects are reported as absent.
  if (it == def_->object_slots.end()) return bodies_->find_copy(id);
  ScreenObject* o = by_slot_[it->second];
  return o->in_template() ? nullptr : o;
}

Component* LiveScreen::component(std::string_view id) const {
  auto it = def_->component_places.find(id);
  return it == def_->component_places.end() ? nullptr : by_place_[it->second];
}

Runtime::Runtime(const Context& context, const Registry& registry, const ScreenCatalog& catalog,
                 HttpClient* http)
    : context_(context), registry_(registry), catalog_(catalog), http_(http) {
  context_.screens = this;
}

Runtime::~Runtime() {
  // The screen goes first because its destructor still calls detach on long-lived components. The
  // store comes last, to take writes made during the teardown.
  screen_.reset();
  long_lived_.clear();
  if (context_.store) context_.store->end_frame();
}

// A later request in the same step replaces an earlier one.
void Runtime::request_open(int index) { pending_open_ = index; }

int Runtime::current_index() const { return screen_ ? screen_->index() : -1; }

void Runtime::frame(float dt) {
  if (http_) http_->poll();
  if (context_.ads) context_.ads->deliver();
  if (context_.timers) context_.timers->advance(dt);
  if (screen_) {
    // Index loop: a component may not add components, but the vector is read fresh each step.
    for (std::size_t i = 0; i < screen_->order().size(); ++i) screen_->order()[i]->frame(dt);
    // Runs after the components, so the moves and impulses they ask for in this frame are in place
    // before the world steps.
    screen_->bodies().frame(dt);
    for (Component* c : screen_->order()) c->prune_flows();
  }
  // Long-lived components keep running between the screens that hold them.
  for (auto& c : long_lived_) {
    // A long-lived component of the open screen has already had its frame above; without this
    // check it would advance twice.
    const bool on_screen = screen_ && std::find(screen_->order().begin(), screen_->order().end(),
                                                c.get()) != screen_->order().end();
    if (!on_screen) {
      c->frame(dt);
      c->prune_flows();
    }
  }
  end_step();
}

std::optional<std::string> Runtime::open(int index) {
  request_open(index);
  end_step();
  // end_step clears the previous error, so the text found here comes from this call or from a
  // screen opened in its chain.
  if (!last_error_.empty()) return last_error_;
  return std::nullopt;
}

std::optional<std::string> Runtime::tap(std::string_view object_id) {
  ScreenObject* o = find(object_id);
  if (!o) return "no object \"" + std::string(object_id) + "\" on the open screen";
  if (!o->visible_in_tree()) return "object \"" + std::string(object_id) + "\" is hidden";
  // Copies: a listener may add listeners.
  auto binding = o->tap_binding;
  // The binding runs before the listeners, and a screen change they request waits for end_step,
  // after the last of them.
  auto listeners = o->tap_listeners;
  if (binding) binding();
  for (auto& l : listeners) l();
  end_step();
  return std::nullopt;
}

// The text is set before the binding runs, so the operation can read it from the object. A
// max_bytes of 0 means no limit; with 5, "abcdef" is stored as "abcde".
std::optional<std::string> Runtime::edit(std::string_view object_id, std::string_view text) {
  ScreenObject* o = find(object_id);
  if (!o) return "no object \"" + std::string(object_id) + "\" on the open screen";
  if (o->kind() != ObjectKind::Input)
    return "object \"" + std::string(object_id) + "\" is not an input";
  if (!o->visible_in_tree()) return "object \"" + std::string(object_id) + "\" is hidden";
  // As in the window, the field takes no more than its limit.
  o->set_text(o->max_bytes() > 0 ? utf8_prefix(text, o->max_bytes()) : text);
  auto binding = o->edit_binding;
  if (binding) binding();
  end_step();
  return std::nullopt;
}

std::optional<std::string> Runtime::contact(std::string_view a, std::string_view b) {
  if (!screen_) return std::string("no screen is open");
  if (auto e = screen_->bodies().contact(find(a), find(b))) {
    // The message names an object the screen lacks by the id asked for.
    if (!find(a)) return "no live body \"" + std::string(a) + "\" on the open screen";
    if (!find(b)) return "no live body \"" + std::string(b) + "\" on the open screen";
    // Both ids were found, so the objects exist and the message from the bodies is kept.
    return e;
  }
  end_step();
  return std::nullopt;
}

void Runtime::end_step() {
  // Comes before the store's end_frame, so writes made while one screen closes and the next opens
  // join this step's batch.
  apply_screen_change();
  if (context_.store) context_.store->end_frame();
}

void Runtime::apply_screen_change() {
  last_error_.clear();
  // An opening screen may itself ask for another one; follow a bounded chain.
  for (int hops = 0; pending_open_ && hops < 16; ++hops) {
    const int index = *pending_open_;
    // Cleared before the screen opens, so a request made in on_open counts as a new one. Two
    // screens that keep asking for each other open 16 times here, and the request left over waits
    // for the next end_step.
    pending_open_.reset();
    auto def = catalog_.find(index);
    // Checked before the reset, so an unknown index leaves the current screen open. The request is
    // already cleared and is not tried again.
    if (!def) {
      last_error_ = "no screen with index " + std::to_string(index);
      if (context_.log) context_.log->line("Runtime: " + last_error_);
      return;
    }
    // The old screen must be gone before the new one is built. Assigning directly would construct
    // the new screen first, and the old destructor would then detach long-lived components after
    // it.
    screen_.reset();
    if (context_.animator) context_.animator->screen_opened();
    screen_ = std::make_unique<LiveScreen>(def, registry_, context_, long_lived_);
    ++screens_opened_;
    // screen_ is set by now, so on_open can look up objects through the runtime.
    for (Component* c : screen_->fresh()) c->on_open();
    for (Component* c : screen_->order()) c->prune_flows();
    if (context_.audio) context_.audio->screen_opened();
  }
}

}  // namespace homerig
