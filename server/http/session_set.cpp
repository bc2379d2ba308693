#include "http/session_set.h"

#include <algorithm>
#include <vector>

#include "http/session.h"

namespace homerig {

void SessionSet::add(Session* session, std::weak_ptr<Session> weak) {
  {
    std::lock_guard lock(mutex_);
    sessions_.emplace(session, Entry{std::move(weak)});
    count_.store(sessions_.size(), std::memory_order_relaxed);
  }
  metrics_.connection_opened();
}

void SessionSet::remove(Session* session) {
  std::function<void()> done;
  {
    std::lock_guard lock(mutex_);
    if (sessions_.erase(session) == 0) return;
    count_.store(sessions_.size(), std::memory_order_relaxed);
    if (sessions_.empty() && on_empty_) done = std::exchange(on_empty_, nullptr);
  }
  metrics_.connection_closed();
  if (done) done();
}

void SessionSet::set_idle(Session* session, bool idle) {
  std::lock_guard lock(mutex_);
  if (auto it = sessions_.find(session); it != sessions_.end()) {
    it->second.idle_since = idle ? Clock::now() : Clock::time_point::max();
  }
}

std::size_t SessionSet::shed_oldest_idle(std::size_t count) {
  std::vector<std::pair<Clock::time_point, std::shared_ptr<Session>>> idle;
  {
    std::lock_guard lock(mutex_);
    for (auto& [raw, entry] : sessions_) {
      if (entry.idle_since == Clock::time_point::max()) continue;
      if (auto s = entry.session.lock()) idle.emplace_back(entry.idle_since, std::move(s));
    }
  }
  count = std::min(count, idle.size());
  std::partial_sort(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(count), idle.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < count; ++i) {
    idle[i].second->close_if_idle();
    metrics_.connection_shed();
  }
  return count;
}

void SessionSet::stop(std::function<void()> on_empty) {
  std::vector<std::shared_ptr<Session>> live;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& [raw, entry] : sessions_) {
      if (auto s = entry.session.lock()) live.push_back(std::move(s));
    }
    if (sessions_.empty()) {
      on_empty_ = nullptr;
    } else {
      on_empty_ = std::move(on_empty);
      on_empty = nullptr;
    }
  }
  for (auto& s : live) s->close_if_idle();
  if (on_empty) on_empty();
}

}  // namespace homerig
