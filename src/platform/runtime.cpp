/*
 * Turns a screen definition into live objects and components, and drives them frame by frame.
 * LiveScreen builds the objects, fills component fields with values and object references, then
 * ties taps and edits to component operations. Runtime keeps one screen open at a time and owns
 * the long-lived components that outlast it. A request for another screen is only noted;
 * end_step() carries it out once the frame, tap or edit has run, so a component is not destroyed
 * in the middle of its own call.
 */
#include "platform/runtime.h"

#include <algorithm>
#include <functional>

#include "platform/http.h"
#include "platform/pref_store.h"
#include "platform/services.h"
#include "platform/timers.h"

namespace homerig {

namespace {

// Walks the tree depth first into one flat map, so nested objects are found by id alone. The map
// holds plain pointers into the tree and must not be used after it.
void index_objects(const std::vector<std::unique_ptr<ScreenObject>>& objects,
                   std::unordered_map<std::string, ScreenObject*>& out) {
  for (const auto& o : objects) {
    out[o->id()] = o.get();
    index_objects(o->children(), out);
  }
}

// Expects a value that the loader has checked against this field's kind: the JSON getters throw on
// a wrong type. An id found in no object gives a reference to null.
FieldValue resolve(const FieldSpec& field, const nlohmann::json& v,
                   const std::unordered_map<std::string, ScreenObject*>& objects,
                   Animator* animator) {
  auto ref = [&](const nlohmann::json& r) {
    auto it = objects.find(r.get<std::string>());
    return ObjectRef(it == objects.end() ? nullptr : it->second, animator);
  };
  switch (field.kind) {
    case FieldKind::Int:
      return static_cast<std::int32_t>(v.get<long long>());
    case FieldKind::Float:
      return v.get<float>();
    case FieldKind::Text:
      return v.get<std::string>();
    case FieldKind::Object:
    case FieldKind::TextObject:
    case FieldKind::Input:
    case FieldKind::Bar:
      return ref(v);
    case FieldKind::ObjectList: {
      std::vector<ObjectRef> list;
      for (const auto& r : v) list.push_back(ref(r));
      return list;
    }
    case FieldKind::IntList: {
      std::vector<std::int32_t> list;
      for (const auto& e : v) list.push_back(static_cast<std::int32_t>(e.get<long long>()));
      return list;
    }
    case FieldKind::TextList:
      return v.get<std::vector<std::string>>();
  }
  return std::int32_t{0};
}

// Splits "shop.Buy" at the first dot into component id and operation. When either is not found the
// result is an empty function, which tap() and edit() test for before calling.
std::function<void()> bind_op(const std::string& text, const LiveScreen& screen,
                              const Registry& registry) {
  const auto dot = text.find('.');
  Component* c = screen.component(text.substr(0, dot));
  if (!c) return {};
  const ComponentDef* def = nullptr;
  for (const ComponentDef& d : screen.def().components)
    if (d.id == text.substr(0, dot)) def = &d;
  const ComponentType* type = def ? registry.find(def->type) : nullptr;
  const OpSpec* op = type ? type->op(text.substr(dot + 1)) : nullptr;
  if (!op) return {};
  // Holds a plain pointer to the component, so the binding may be called only while that component
  // lives.
  return [c, call = op->call] { call(*c); };
}

void bind_objects(const std::vector<std::unique_ptr<ScreenObject>>& objects,
                  const std::vector<ObjectDef>& defs, const LiveScreen& screen,
                  const Registry& registry) {
  // Objects and definitions are walked side by side: defs[i] must describe objects[i], at each
  // level.
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (!defs[i].on_tap.empty())
      objects[i]->tap_binding = bind_op(defs[i].on_tap, screen, registry);
    if (!defs[i].on_edit.empty())
      objects[i]->edit_binding = bind_op(defs[i].on_edit, screen, registry);
    bind_objects(objects[i]->children(), defs[i].children, screen, registry);
  }
}

}  // namespace

LiveScreen::LiveScreen(std::shared_ptr<const ScreenDef> def, const Registry& registry,
                       const Context& context, std::vector<std::unique_ptr<Component>>& long_lived)
    : def_(std::move(def)) {
  for (const ObjectDef& o : def_->objects)
    roots_.push_back(std::make_unique<ScreenObject>(o, nullptr));
  // Needed before the components, whose fields look objects up in this index.
  index_objects(roots_, by_id_);
  for (const ComponentDef& c : def_->components) {
    const ComponentType* type = registry.find(c.type);
    Component* live = nullptr;
    // A long-lived component is matched by type name, not id. A later screen that names the type,
    // even under another id, gets the existing instance, and the fields given there are not
    // applied.
    if (type->long_lived) {
      for (auto& existing : long_lived)
        if (existing->type_name() == c.type) live = existing.get();
    }
    if (!live) {
      std::unique_ptr<Component> made = type->make();
      made->attach(context, c.id);
      // The search above compares this name when a later screen asks for the type.
      made->set_type_name(c.type);
      // Long-lived components keep their first screen's fields and must not point at its
      // objects after it closes; their references are left unbound.
      for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
        const FieldSpec* field = type->field(it.key());
        if (!field) continue;
        const bool is_ref = field->kind != FieldKind::Int && field->kind != FieldKind::Float &&
                            field->kind != FieldKind::Text && field->kind != FieldKind::IntList &&
                            field->kind != FieldKind::TextList;
        if (type->long_lived && is_ref) continue;
        field->assign(*made, resolve(*field, it.value(), by_id_, context.animator));
      }
      live = made.get();
      // Only newly made components are listed here, so a reused long-lived one does not get
      // on_open() again.
      fresh_.push_back(live);
      // Ownership goes to the Runtime's list or to this screen. `live` stays valid either way,
      // since moving a unique_ptr does not move the component.
      if (type->long_lived)
        long_lived.push_back(std::move(made));
      else
        owned_.push_back(std::move(made));
    }
    components_[c.id] = live;
    order_.push_back(live);
  }
  // Last, because bindings are looked up among the finished components.
  bind_objects(roots_, def_->objects, *this, registry);
}

LiveScreen::~LiveScreen() {
  // Flows and components go first: they may hold references into the objects.
  order_.clear();
  // Long-lived components are not in this list and survive the screen.
  owned_.clear();
}

ScreenObject* LiveScreen::find(std::string_view id) const {
  auto it = by_id_.find(std::string(id));
  return it == by_id_.end() ? nullptr : it->second;
}

Component* LiveScreen::component(std::string_view id) const {
  auto it = components_.find(std::string(id));
  return it == components_.end() ? nullptr : it->second;
}

Runtime::Runtime(const Context& context, const Registry& registry, const ScreenCatalog& catalog,
                 HttpClient* http)
    : context_(context), registry_(registry), catalog_(catalog), http_(http) {
  // Set on the Runtime's own copy of the context before any screen is built, since components are
  // attached with that copy.
  context_.screens = this;
}

Runtime::~Runtime() {
  // The screen goes first because its order list points at long-lived components. The store's
  // frame ends last, after the component destructors have run.
  screen_.reset();
  long_lived_.clear();
  if (context_.store) context_.store->end_frame();
}

// A second request before the next end_step() replaces the first.
void Runtime::request_open(int index) { pending_open_ = index; }

int Runtime::current_index() const { return screen_ ? screen_->index() : -1; }

void Runtime::frame(float dt) {
  // Replies and timers come before the components, so what their callbacks change is seen in the
  // same frame.
  if (http_) http_->poll();
  if (context_.timers) context_.timers->advance(dt);
  if (screen_) {
    // Index loop: a component may not add components, but the vector is read fresh each step.
    for (std::size_t i = 0; i < screen_->order().size(); ++i) screen_->order()[i]->frame(dt);
    for (Component* c : screen_->order()) c->prune_flows();
  }
  // Long-lived components keep running between the screens that hold them.
  for (auto& c : long_lived_) {
    // A long-lived component on the open screen has already had its frame above; this check keeps
    // it from running twice.
    const bool on_screen = screen_ && std::find(screen_->order().begin(), screen_->order().end(),
                                                c.get()) != screen_->order().end();
    if (!on_screen) {
      c->frame(dt);
      c->prune_flows();
    }
  }
  end_step();
}

// Changes the screen at once, without waiting for a frame. It destroys the open screen, so it must
// not be called from that screen's components.
std::optional<std::string> Runtime::open(int index) {
  request_open(index);
  end_step();
  if (!last_error_.empty()) return last_error_;
  return std::nullopt;
}

std::optional<std::string> Runtime::tap(std::string_view object_id) {
  ScreenObject* o = find(object_id);
  if (!o) return "no object \"" + std::string(object_id) + "\" on the open screen";
  if (!o->visible_in_tree()) return "object \"" + std::string(object_id) + "\" is hidden";
  // Copies: a listener may add listeners.
  auto binding = o->tap_binding;
  auto listeners = o->tap_listeners;
  // The bound operation runs before the listeners. A screen change asked for by either waits for
  // end_step(), so the object outlives these calls.
  if (binding) binding();
  for (auto& l : listeners) l();
  end_step();
  return std::nullopt;
}

std::optional<std::string> Runtime::edit(std::string_view object_id, std::string_view text) {
  ScreenObject* o = find(object_id);
  if (!o) return "no object \"" + std::string(object_id) + "\" on the open screen";
  if (o->kind() != ObjectKind::Input)
    return "object \"" + std::string(object_id) + "\" is not an input";
  if (!o->visible_in_tree()) return "object \"" + std::string(object_id) + "\" is hidden";
  // As in the window, the field takes no more than its limit.
  o->set_text(o->max_bytes() > 0 ? utf8_prefix(text, o->max_bytes()) : text);
  // Taken after the text is set, so the operation reads the new, already shortened text. A limit
  // of zero or less leaves the text whole.
  auto binding = o->edit_binding;
  if (binding) binding();
  end_step();
  return std::nullopt;
}

void Runtime::end_step() {
  apply_screen_change();
  // After the screen change, so that store writes made in on_open() fall within the same step.
  if (context_.store) context_.store->end_frame();
}

void Runtime::apply_screen_change() {
  last_error_.clear();
  // An opening screen may itself ask for another one; follow a bounded chain.
  for (int hops = 0; pending_open_ && hops < 16; ++hops) {
    const int index = *pending_open_;
    // Cleared before on_open() runs, so a request made there counts as the next hop. After 16 hops
    // a remaining request stays pending for the next end_step().
    pending_open_.reset();
    auto def = catalog_.find(index);
    if (!def) {
      last_error_ = "no screen with index " + std::to_string(index);
      if (context_.log) context_.log->line("Runtime: " + last_error_);
      // The screen already open stays open when the index is unknown.
      return;
    }
    // Without this the old screen would live until the new one was fully built, and both would
    // exist at once.
    screen_.reset();
    screen_ = std::make_unique<LiveScreen>(def, registry_, context_, long_lived_);
    // Called once every object, component and binding is in place, so on_open() may use the whole
    // screen.
    for (Component* c : screen_->fresh()) c->on_open();
    for (Component* c : screen_->order()) c->prune_flows();
  }
}

}  // namespace homerig
