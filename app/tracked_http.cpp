/*
 * Counts a request before passing it on, so a target that answers inside send() cannot take the
 * counter below zero.
 */
#include "app/tracked_http.h"

#include <utility>

namespace homerig {

void TrackedHttp::forget() { in_flight_ = std::make_shared<std::size_t>(0); }

void TrackedHttp::send(HttpRequest request, Done done) {
  ++*in_flight_;
  target_->send(std::move(request),
                [counter = in_flight_, done = std::move(done)](HttpResult result) {
                  --*counter;
                  if (done) done(std::move(result));
                });
}

}  // namespace homerig
