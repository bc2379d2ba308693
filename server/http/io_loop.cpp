/*
 * Closes one loop's overdue sessions and writes answers that come from other threads. A repeating
 * timer checks the watched sessions, while hand_over() queues answers under a lock for drain() to
 * write on the loop's thread.
 */
#include "http/io_loop.h"

#include <boost/asio/post.hpp>

#include "http/session.h"

namespace homerig {

namespace net = boost::asio;

IoLoop::IoLoop(net::io_context& io) : io_(io), sweep_timer_(io) {}

void IoLoop::start() {
  net::post(io_, [this] {
    if (sweeping_) return;
    sweeping_ = true;
    sweep();
  });
}

void IoLoop::stop() {
  net::post(io_, [this] {
    sweeping_ = false;
    sweep_timer_.cancel();
  });
}

void IoLoop::watch(Session& session) {
  if (session.watch_index_ != Session::kNotWatched) return;
  session.watch_index_ = watched_.size();
  watched_.push_back(&session);
}

void IoLoop::unwatch(Session& session) {
  const std::size_t at = session.watch_index_;
  if (at == Session::kNotWatched) return;
  // The last entry fills the gap; if that is this session itself, kNotWatched must be set
  // afterwards to stand.
  Session* last = watched_.back();
  watched_[at] = last;
  last->watch_index_ = at;
  watched_.pop_back();
  session.watch_index_ = Session::kNotWatched;
}

void IoLoop::sweep() {
  const auto now = Clock::now();
  // close() unwatches, which reorders watched_, so the expired are collected first.
  std::vector<std::shared_ptr<Session>> expired;
  for (Session* s : watched_) {
    if (s->deadline_ <= now) expired.push_back(s->shared_from_this());
  }
  for (auto& s : expired) s->close();
  if (!sweeping_) return;
  sweep_timer_.expires_after(kSweepEvery);
  sweep_timer_.async_wait([this](const boost::system::error_code& ec) {
    // A wait already completed when stop() cancels arrives without an error, hence the flag.
    if (!ec && sweeping_) sweep();
  });
}

void IoLoop::hand_over(std::shared_ptr<Session> session, HttpOut out) {
  bool first = false;
  {
    std::lock_guard lock(handed_mutex_);
    // Only an answer finding the queue empty posts drain(); later ones join it until the swap.
    first = handed_.empty();
    handed_.emplace_back(std::move(session), std::move(out));
  }
  if (first) net::post(io_, [this] { drain(); });
}

void IoLoop::drain() {
  {
    std::lock_guard lock(handed_mutex_);
    draining_.swap(handed_);
  }
  for (auto& [session, out] : draining_) session->respond(out, session->keep_alive_);
  draining_.clear();
}

}  // namespace homerig
