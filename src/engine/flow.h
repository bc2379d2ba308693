#pragma once
// Flows: coroutines that belong to a component. A flow is destroyed with its component (when its
// screen closes); an awaited reply or wait that completes after that is dropped without running
// any code of the flow.

#include <coroutine>
#include <cstdlib>
#include <memory>
#include <utility>

namespace homerig {

class Flow {
 public:
  struct promise_type {
    Flow get_return_object() {
      return Flow(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    // Flows must not throw: nothing is thrown across the frame loop.
    void unhandled_exception() noexcept { std::abort(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Flow() = default;
  explicit Flow(Handle h) : handle_(h) {}
  Flow(Flow&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Flow& operator=(Flow&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Flow(const Flow&) = delete;
  Flow& operator=(const Flow&) = delete;
  ~Flow() { reset(); }

  bool done() const { return !handle_ || handle_.done(); }
  void resume() const {
    // Copied first: resuming may move this Flow (its owner's vector can grow meanwhile).
    Handle h = handle_;
    if (h && !h.done()) h.resume();
  }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The slot an awaiter shares with the completion it waits for; the completion holds it weakly, so
// a destroyed flow (which frees its awaiter) is never resumed.
template <class Result>
struct ResumeSlot {
  std::coroutine_handle<> handle;
  Result result{};
};

}  // namespace homerig
