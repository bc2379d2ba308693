#pragma once
// The base of every screen component: fields set by the screen file, on_open(), frame(dt), tap
// operations listed in its schema, and flows that die with it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/context.h"
#include "engine/flow.h"
#include "engine/object_ref.h"
#include "engine/pref_store.h"
#include "engine/server_link.h"
#include "engine/timers.h"
#include "wire/server_request.h"

namespace homerig {

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Called once when the screen opens, in screen order, after every field is set.
  virtual void on_open() {}
  // Called every frame with the frame time in seconds, in screen order.
  virtual void frame(float dt) { (void)dt; }

  // Set by the runtime (or a test) before on_open(); the context outlives the component.
  void attach(const Context& context, std::string id) {
    ctx_ = context;
    id_ = std::move(id);
  }
  const Context& ctx() const { return ctx_; }
  const std::string& id() const { return id_; }
  const std::string& type_name() const { return type_name_; }
  void set_type_name(std::string name) { type_name_ = std::move(name); }

  // Drops the flows that have finished. The runtime calls it after every frame.
  void prune_flows();
  std::size_t live_flows() const { return flows_.size(); }

 protected:
  // Starts a flow owned by this component: it runs at once up to its first co_await.
  void start(Flow flow);

  // `co_await post(request)` gives the Reply (error text or reply text) in a later frame.
  auto post(ServerRequest request);
  // Posts `request` and hands its outcome to `outcome` in a later frame even when this component's
  // screen has closed by then, as long as the session lives: for an outcome the game must record
  // whatever screen is open. `outcome` gets the store only and must not capture the component.
  void post_for_session(const ServerRequest& request,
                        std::function<void(PrefStore&, const Reply&)> outcome);
  // `co_await seconds(s)` resumes at the first frame once s seconds of game time have passed.
  auto seconds(double s);

  PrefStore& store() const { return *ctx_.store; }
  void log(std::string_view line) const;
  void open_screen(int index) const { ctx_.screens->request_open(index); }
  char decimal() const;

 private:
  Context ctx_;
  std::string id_;
  std::string type_name_;
  std::vector<Flow> flows_;
};

namespace detail {

class PostAwaiter {
 public:
  PostAwaiter(ServerLink* link, ServerRequest request)
      : link_(link), request_(std::move(request)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    slot_ = std::make_shared<ResumeSlot<Reply>>();
    slot_->handle = handle;
    std::weak_ptr<ResumeSlot<Reply>> weak = slot_;
    link_->send(request_, [weak](Reply reply) {
      if (auto slot = weak.lock()) {
        slot->result = std::move(reply);
        slot->handle.resume();
      }
    });
  }
  Reply await_resume() { return std::move(slot_->result); }

 private:
  ServerLink* link_;
  ServerRequest request_;
  std::shared_ptr<ResumeSlot<Reply>> slot_;
};

class WaitAwaiter {
 public:
  WaitAwaiter(Timers* timers, double s) : timers_(timers), seconds_(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) {
    alive_ = std::make_shared<int>(0);
    timers_->after(seconds_, alive_, [handle]() mutable { handle.resume(); });
  }
  void await_resume() const noexcept {}

 private:
  Timers* timers_;
  double seconds_;
  std::shared_ptr<int> alive_;
};

}  // namespace detail

inline auto Component::post(ServerRequest request) {
  return detail::PostAwaiter(ctx_.server, std::move(request));
}
inline auto Component::seconds(double s) { return detail::WaitAwaiter(ctx_.timers, s); }

}  // namespace homerig
