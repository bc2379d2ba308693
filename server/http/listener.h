#pragma once
// Accepts connections on one address and starts a session for each.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "http/session.h"
#include "service/metrics.h"

namespace homerig {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Accepts on io; each connection runs on the next context of `pool` in turn (one context per
  // I/O thread, so that no single reactor thread does everyone's socket work). At most
  // `max_connections` sessions of `sessions` (every listener's together) are open: a connection
  // past that closes the one idle the longest, or is closed at once when none is idle. handler,
  // limits, sessions, metrics and the contexts must outlive every session the listener starts.
  Listener(boost::asio::io_context& io, std::vector<boost::asio::io_context*> pool,
           SessionSet& sessions, const SessionLimits& limits, std::size_t max_connections,
           Metrics& metrics, RequestHandler handler);

  // Binds and listens on the first address the host resolves to (an IP address, "[IPv6]" or a
  // host name); an error text when the address cannot be used.
  std::string open(const std::string& host, std::uint16_t port);
  // The bound address, "HOST:PORT" ("[HOST]:PORT" for IPv6; the real port when 0 was asked for).
  std::string local_address() const;

  void start();
  // Stops accepting; connections already accepted go on.
  void stop();

 private:
  void accept();
  void on_accept_error(const boost::system::error_code& ec);

  std::vector<boost::asio::io_context*> pool_;
  std::size_t next_ = 0;
  boost::asio::ip::tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_;  // the pause after a failed accept
  std::chrono::milliseconds backoff_{0};
  SessionSet& sessions_;
  const SessionLimits& limits_;
  const std::size_t max_connections_;
  Metrics& metrics_;
  RequestHandler handler_;
};

}  // namespace homerig
