#pragma once
// The script runner's HTTP client: passes every request to the client the script chose (the fake
// server or a real one) and counts the requests still waiting for their outcome, so `settle` can
// wait for a real server's replies.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/http.h"

namespace homerig {

class TrackedHttp final : public HttpClient {
 public:
  // `target` must outlive every request sent through it, or until retarget() or forget().
  explicit TrackedHttp(HttpClient* target) : target_(target) {}

  void retarget(HttpClient* target) { target_ = target; }

  // Stops counting the requests sent so far; their outcomes still reach their callbacks. Called
  // when a session ends: its flows are gone and nothing waits for those replies any more.
  void forget();

  void send(HttpRequest request, Done done) override;
  void poll() override { target_->poll(); }

  // Requests sent since the last forget() whose callback has not run yet.
  std::size_t in_flight() const { return *in_flight_; }

 private:
  HttpClient* target_;
  // Shared with the callbacks of the requests counted in it; forget() starts a fresh counter, so
  // a late outcome lowers only the one its request was counted in.
  std::shared_ptr<std::size_t> in_flight_ = std::make_shared<std::size_t>(0);
};

}  // namespace homerig
