#pragma once
// One I/O thread's share of the connections: its io_context, the deadlines of its sessions that
// wait on the network, and the answers other threads hand back to those sessions.
//
// A session lives on one loop and runs only on its thread, so sessions need no strand and no
// lock. The deadlines are checked by one timer per loop, a few times a second, rather than by a
// timer per session or per operation: a deadline is a time point in the session, moved without
// a system call.

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "service/http_exchange.h"

namespace homerig {

class Session;

class IoLoop {
 public:
  using Clock = std::chrono::steady_clock;
  // How often the deadlines are checked: a session overstays its deadline by at most this.
  static constexpr std::chrono::milliseconds kSweepEvery{250};

  // io must outlive the loop, and be run by one thread only.
  explicit IoLoop(boost::asio::io_context& io);

  boost::asio::io_context& io() { return io_; }
  bool in_this_thread() const { return io_.get_executor().running_in_this_thread(); }

  // Starts checking deadlines; stop() ends it (both from any thread), so that io.run() can return
  // once nothing else is left to do.
  void start();
  void stop();

  // A session waiting on the network until its deadline; the loop closes it once that passes.
  // Loop thread only.
  void watch(Session& session);
  void unwatch(Session& session);

  // Hands an answer to a session of this loop from another thread; the loop writes it. Answers
  // that arrive together go over in one hand-over.
  void hand_over(std::shared_ptr<Session> session, HttpOut out);

 private:
  void sweep();
  void drain();

  boost::asio::io_context& io_;
  boost::asio::steady_timer sweep_timer_;
  bool sweeping_ = false;
  std::vector<Session*> watched_;  // each knows its own index here

  std::mutex handed_mutex_;
  std::vector<std::pair<std::shared_ptr<Session>, HttpOut>> handed_;
  std::vector<std::pair<std::shared_ptr<Session>, HttpOut>> draining_;
};

}  // namespace homerig
