#pragma once
// The screen runtime: opens screens from the catalog, runs frames, routes taps and edits, applies
// screen changes at the end of a frame or step, and ends each frame with the store's batch.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/context.h"
#include "engine/live_bodies.h"
#include "engine/schema.h"
#include "engine/screen_loader.h"

namespace homerig {

class HttpClient;

// The objects and components of the open screen. Components are destroyed before the objects
// they point at.
class LiveScreen {
 public:
  // Long-lived components are looked up in (and new ones added to) `long_lived`, which the
  // runtime owns across screens; only components made here are in fresh(). A long-lived component
  // made here points at this screen's objects while it is open; when it closes, its references
  // are detached (they point at nothing from then on, whichever screen it runs on). `def` must have
  // been loaded against `registry` (a type or field it lacks stops the program), and `registry`
  // outlives the screen: taps call the operations it holds.
  LiveScreen(std::shared_ptr<const ScreenDef> def, const Registry& registry, const Context& context,
             std::vector<std::unique_ptr<Component>>& long_lived);
  ~LiveScreen();

  int index() const { return def_->index; }
  const ScreenDef& def() const { return *def_; }
  // A live object: of the file (not of a template) or of a copy of a template.
  ScreenObject* find(std::string_view id) const;
  const std::vector<std::unique_ptr<ScreenObject>>& roots() const { return roots_; }
  // By its id in the file; a template's component is the pattern its copies are made from.
  Component* component(std::string_view id) const;
  // The components that run, in screen order: a template's components run in its copies only.
  const std::vector<Component*>& order() const { return order_; }
  const std::vector<Component*>& fresh() const { return fresh_; }
  LiveBodies& bodies() const { return *bodies_; }
  // It holds a component of a busy type (Schema::busy).
  bool busy() const { return busy_; }

 private:
  std::shared_ptr<const ScreenDef> def_;
  std::vector<std::unique_ptr<ScreenObject>> roots_;
  std::vector<ScreenObject*> by_slot_;  // every object, children included, by its slot
  std::vector<std::unique_ptr<Component>> owned_;
  std::vector<Component*> order_;            // screen order, long-lived components included
  std::vector<Component*> fresh_;            // made by this screen, in screen order
  std::vector<Component*> by_place_;         // every component by its place in the file
  std::vector<const ComponentType*> types_;  // by place
  std::unique_ptr<LiveBodies> bodies_;
  bool busy_ = false;
  // Long-lived components made here, with their types: detached when the screen closes.
  std::vector<std::pair<Component*, const ComponentType*>> woke_here_;
};

class Runtime final : public ScreenControl {
 public:
  // `http` is polled at the start of every frame; it and everything in `context` outlive the
  // runtime. `context.screens` is set to the runtime itself.
  Runtime(const Context& context, const Registry& registry, const ScreenCatalog& catalog,
          HttpClient* http);
  ~Runtime() override;

  void request_open(int index) override;
  int current_index() const override;
  bool busy() const override { return screen_ && screen_->busy(); }

  // One frame: deliver finished requests and due waits, call frame(dt) of every component in
  // screen order, apply a requested screen change, hand the store's batch to its writer.
  void frame(float dt);

  // Steps between frames. Each ends as a frame does (screen change, store batch). They return an
  // error text for the script runner when the step cannot be done as a player would.
  std::optional<std::string> open(int index);
  std::optional<std::string> tap(std::string_view object_id);
  std::optional<std::string> edit(std::string_view object_id, std::string_view text);
  // Two live bodies of the open screen begin to touch, as the engine would report it.
  std::optional<std::string> contact(std::string_view a, std::string_view b);

  LiveScreen* screen() const { return screen_.get(); }
  // How many screens have opened so far: it changes whenever a screen replaces the open one, the
  // same index reopened included, so a drawing platform can tell a fresh screen from the old one
  // (which may have had the same address).
  std::uint64_t screens_opened() const { return screens_opened_; }
  ScreenObject* find(std::string_view id) const { return screen_ ? screen_->find(id) : nullptr; }
  const Context& context() const { return context_; }
  // The last screen change that failed (an index with no screen), empty when none.
  const std::string& last_error() const { return last_error_; }

 private:
  void end_step();
  void apply_screen_change();

  Context context_;
  const Registry& registry_;
  const ScreenCatalog& catalog_;
  HttpClient* http_;
  std::unique_ptr<LiveScreen> screen_;
  std::optional<int> pending_open_;
  std::vector<std::unique_ptr<Component>> long_lived_;
  std::string last_error_;
  std::uint64_t screens_opened_ = 0;
};

}  // namespace homerig
