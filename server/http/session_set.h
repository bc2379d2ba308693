#pragma once
// The live sessions of a process, so that shutdown can close the idle ones and wait for the busy
// ones, and so that a full process can make room by closing the connections idle the longest.

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "service/metrics.h"

namespace homerig {

class Session;

// Outlives every session (sessions hold a reference); thread-safe.
class SessionSet {
 public:
  explicit SessionSet(Metrics& metrics) : metrics_(metrics) {}

  void add(Session* session, std::weak_ptr<Session> weak);
  void remove(Session* session);
  std::size_t size() const { return count_.load(std::memory_order_relaxed); }
  // Closes up to `count` of the sessions idle the longest, counting each in the metrics; returns
  // how many were asked to close (a session that has just become busy finishes its request).
  std::size_t shed_oldest_idle(std::size_t count);
  // Marks the process as stopping and closes every session waiting for a request. Sessions in
  // the middle of a request finish it and then close. on_empty runs (on some thread) once no
  // session is left; at once when there is none.
  void stop(std::function<void()> on_empty);
  bool stopping() const { return stopping_.load(std::memory_order_relaxed); }
  // From now on every answer closes its connection, so that a balancer keeping connections open
  // lets go of them as the process drains; sessions waiting for a request are left as they are.
  void close_after_answers() { closing_ = true; }
  bool closing() const { return closing_.load(std::memory_order_relaxed) || stopping(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    Session* raw;
    std::weak_ptr<Session> session;
  };

  // Split over shards with a lock each by the session's address, so that the I/O threads adding
  // and removing their connections seldom wait for each other.
  struct Shard {
    std::mutex mutex;
    std::unordered_map<Session*, Entry> sessions;
  };
  static constexpr std::size_t kShards = 16;
  Shard& shard_of(Session* session);
  template <typename Visit>
  void for_each(Visit visit);

  Metrics& metrics_;
  std::array<Shard, kShards> shards_;
  std::atomic<std::size_t> count_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> closing_{false};
  std::mutex stop_mutex_;
  std::function<void()> on_empty_;
};

}  // namespace homerig
