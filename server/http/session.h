#pragma once
// One accepted connection: read a request (with a time limit and a body limit), hand it to the
// service, write the answer, and go on while the client keeps the connection alive.

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "service/http_exchange.h"

namespace homerig {

using RequestHandler = std::function<HttpOut(const HttpIn&)>;

struct SessionLimits {
  std::size_t max_body_bytes = 8192;
  std::size_t max_header_bytes = 8192;
  std::chrono::seconds timeout{10};
};

class Session;

// The live sessions of a process, so that shutdown can close the idle ones and wait for the
// busy ones. Outlives every session (sessions hold a reference).
class SessionSet {
 public:
  void add(Session* session, std::weak_ptr<Session> weak);
  void remove(Session* session);
  // Marks the process as stopping and closes every session waiting for a request. Sessions in
  // the middle of a request finish it and then close. on_empty runs (on some I/O thread) once no
  // session is left; at once when there is none.
  void stop(std::function<void()> on_empty);
  bool stopping() const { return stopping_.load(); }

 private:
  std::mutex mutex_;
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions_;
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
  void respond(HttpOut out, bool keep_alive);
  void on_write(boost::beast::error_code ec, bool keep_alive);
  void close();

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  boost::beast::http::response<boost::beast::http::string_body> response_;
  SessionSet& set_;
  const SessionLimits& limits_;
  const RequestHandler& handler_;
  std::string peer_;
  bool idle_ = false;
};

}  // namespace homerig
