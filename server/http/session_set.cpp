#include "http/session_set.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "http/session.h"

namespace homerig {

SessionSet::Shard& SessionSet::shard_of(Session* session) {
  // Sessions are allocated apart from each other: the low bits of an address say little.
  const auto address = reinterpret_cast<std::uintptr_t>(session);
  return shards_[(address >> 6) % kShards];
}

template <typename Visit>
void SessionSet::for_each(Visit visit) {
  for (Shard& shard : shards_) {
    std::lock_guard lock(shard.mutex);
    for (auto& [raw, entry] : shard.sessions) visit(entry);
  }
}

void SessionSet::add(Session* session, std::weak_ptr<Session> weak) {
  Shard& shard = shard_of(session);
  {
    std::lock_guard lock(shard.mutex);
    shard.sessions.emplace(session, Entry{session, std::move(weak)});
  }
  count_.fetch_add(1, std::memory_order_relaxed);
  metrics_.connection_opened();
}

void SessionSet::remove(Session* session) {
  Shard& shard = shard_of(session);
  {
    std::lock_guard lock(shard.mutex);
    if (shard.sessions.erase(session) == 0) return;
  }
  metrics_.connection_closed();
  if (count_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  std::function<void()> done;
  {
    std::lock_guard lock(stop_mutex_);
    done = std::exchange(on_empty_, nullptr);
  }
  if (done) done();
}

std::size_t SessionSet::shed_oldest_idle(std::size_t count) {
  std::vector<std::pair<Clock::time_point, std::shared_ptr<Session>>> idle;
  for_each([&](Entry& entry) {
    // Read under the shard's lock, which the session's removal takes before it is gone.
    const auto since = entry.raw->idle_since();
    if (!since) return;
    if (auto s = entry.session.lock()) idle.emplace_back(*since, std::move(s));
  });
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
  stopping_ = true;
  std::vector<std::shared_ptr<Session>> live;
  for_each([&](Entry& entry) {
    if (auto s = entry.session.lock()) live.push_back(std::move(s));
  });
  {
    // The last session may go between the count read here and the store: remove() takes the
    // callback under the same lock, after its count reached 0.
    std::lock_guard lock(stop_mutex_);
    if (count_.load(std::memory_order_acquire) != 0) {
      on_empty_ = std::move(on_empty);
      on_empty = nullptr;
    }
  }
  for (auto& s : live) s->close_if_idle();
  live.clear();
  if (on_empty) on_empty();
}

}  // namespace homerig
