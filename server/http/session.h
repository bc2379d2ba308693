#pragma once
// One accepted connection: read a request (with a time limit and a body limit), hand it to the
// service, write the answer, and go on while the client keeps the connection alive.

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "service/http_exchange.h"
#include "service/metrics.h"

namespace homerig {

using RequestHandler = std::function<HttpOut(const HttpIn&)>;

struct SessionLimits {
  std::size_t max_body_bytes = 8192;
  std::size_t max_header_bytes = 8192;
  // A new connection must have delivered its whole request this long after it was accepted, and
  // a request begun on a kept-alive connection this long after its first byte.
  std::chrono::seconds timeout{10};
  // A kept-alive connection that sends nothing for this long after an answer is closed.
  std::chrono::seconds idle_timeout{10};
};

class Session;

// The live sessions of a process, so that shutdown can close the idle ones and wait for the busy
// ones, and so that a full process can make room by closing the connections idle the longest.
// Outlives every session (sessions hold a reference); thread-safe.
class SessionSet {
 public:
  explicit SessionSet(Metrics& metrics) : metrics_(metrics) {}

  void add(Session* session, std::weak_ptr<Session> weak);
  void remove(Session* session);
  // A session waiting for a request is idle; one reading, answering or writing is busy.
  void set_idle(Session* session, bool idle);
  std::size_t size() const;
  // Closes up to `count` of the sessions idle the longest, counting each in the metrics; returns
  // how many were asked to close (a session that has just become busy finishes its request).
  std::size_t shed_oldest_idle(std::size_t count);
  // Marks the process as stopping and closes every session waiting for a request. Sessions in
  // the middle of a request finish it and then close. on_empty runs (on some I/O thread) once no
  // session is left; at once when there is none.
  void stop(std::function<void()> on_empty);
  bool stopping() const { return stopping_.load(); }

 private:
  using Clock = std::chrono::steady_clock;
  struct Entry {
    std::weak_ptr<Session> session;
    Clock::time_point idle_since = Clock::time_point::max();  // max while busy
  };

  Metrics& metrics_;
  mutable std::mutex mutex_;
  std::unordered_map<Session*, Entry> sessions_;
  std::atomic<bool> stopping_{false};
  std::function<void()> on_empty_;
};

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(boost::asio::ip::tcp::socket socket, SessionSet& set, const SessionLimits& limits,
          const RequestHandler& handler);
  ~Session();

  void start();
  // Closes the connection when it is waiting for a request; otherwise lets it finish.
  void close_if_idle();

 private:
  void wait_for_request();
  void read_request();
  void on_read(boost::beast::error_code ec);
  void respond(HttpOut out, bool keep_alive, bool head = false);
  void on_write(boost::beast::error_code ec, bool keep_alive);
  void set_idle(bool idle);
  void close();

  boost::beast::tcp_stream stream_;
  boost::asio::steady_timer idle_timer_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  boost::beast::http::response<boost::beast::http::string_body> response_;
  SessionSet& set_;
  const SessionLimits& limits_;
  const RequestHandler& handler_;
  std::string peer_;
  bool idle_ = false;
  std::uint64_t idle_round_ = 0;  // counts idle waits, so a late timer of an old wait does nothing
  bool answered_ = false;         // an answer was written: the connection is a kept-alive one
  std::chrono::steady_clock::time_point request_deadline_;
};

}  // namespace homerig
