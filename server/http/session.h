#pragma once
// One accepted connection: read a request (with a time limit and a body limit), hand it to the
// service, write the answer when the service gives it, and go on while the client keeps the
// connection alive.
//
// A session runs on the thread of its IoLoop only; an answer given on another thread is handed
// over to that loop. It reads and writes the socket itself, without the reactor, as long as the
// socket has what it needs (a new connection is accepted once its request has arrived): only
// when it must wait is the socket registered with the loop's reactor, and from then on the
// reactor carries its reads and writes.

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "http/io_loop.h"
#include "http/session_limits.h"
#include "http/session_set.h"
#include "service/http_exchange.h"

namespace homerig {

class Session : public std::enable_shared_from_this<Session> {
 public:
  using Clock = IoLoop::Clock;

  // fd is a connected, non-blocking socket the session owns from now on. loop, set, limits and
  // handler must outlive the session.
  Session(IoLoop& loop, int fd, const boost::asio::ip::tcp::endpoint& peer, SessionSet& set,
          const SessionLimits& limits, const RequestHandler& handler);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // On the loop's thread, at once after construction.
  void start();
  // Closes the connection when it is waiting for a request; otherwise lets it finish. Any thread.
  void close_if_idle();
  // Since when the session has waited for a request; nullopt while it reads, answers or writes,
  // or while a close_if_idle() is on its way. Any thread.
  std::optional<Clock::time_point> idle_since() const;

 private:
  friend class IoLoop;
  static constexpr std::size_t kNotWatched = std::numeric_limits<std::size_t>::max();

  void read();
  // Feeds the buffered bytes to the parser: true once they made a request (handed on) or an error
  // (answered); false when more bytes are needed.
  bool parse();
  void read_from_reactor();
  void on_request();
  void answer(HttpOut out);
  void respond(const HttpOut& out, bool keep_alive);
  void write();
  void on_written();
  void register_socket();
  void wait_until(Clock::time_point deadline);
  void stop_waiting();
  void set_idle(bool idle);
  void close();

  IoLoop& loop_;
  int fd_;
  // Holds fd_ once the session has waited on it; until then the session reads and writes fd_.
  boost::asio::ip::tcp::socket socket_;
  boost::asio::ip::tcp protocol_;
  bool registered_ = false;
  bool closed_ = false;
  std::string peer_;
  SessionSet& set_;
  const SessionLimits& limits_;
  const RequestHandler& handler_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::string out_;  // the answer being written
  std::size_t written_ = 0;
  bool keep_alive_ = false;
  bool head_ = false;  // the request is a HEAD: its answer tells the body's length, sends none
  bool idle_ = false;
  // What idle_since() reads, as Clock ticks: kBusy while not idle. Written on the loop's thread.
  static constexpr Clock::rep kBusy = std::numeric_limits<Clock::rep>::max();
  std::atomic<Clock::rep> idle_since_{kBusy};
  std::atomic<bool> close_asked_{false};  // close_if_idle() has posted its close, not yet run
  bool answered_ = false;  // an answer was written: the connection is a kept-alive one
  Clock::time_point deadline_;
  std::size_t watch_index_ = kNotWatched;  // place in the loop's watched sessions
};

}  // namespace homerig
