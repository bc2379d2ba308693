#pragma once
// Accepts connections on one address, on every I/O thread: each loop has a listening socket of
// its own on the address (SO_REUSEPORT), so the kernel spreads new connections over the threads
// and no thread hands a connection to another.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "http/io_loop.h"
#include "http/session.h"
#include "service/metrics.h"

namespace homerig {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // At most `max_connections` sessions of `sessions` (every listener's together) are open: a
  // connection past that closes the one idle the longest, or is closed at once when none is
  // idle. It is read as connections arrive, so it may be set after open() and before start().
  // The loops, handler, limits, sessions, max_connections and metrics must outlive every session
  // the listener starts.
  Listener(const std::vector<IoLoop*>& loops, SessionSet& sessions, const SessionLimits& limits,
           const std::size_t& max_connections, Metrics& metrics, RequestHandler handler);

  // Binds and listens on the first address the host resolves to (an IP address, "[IPv6]" or a
  // host name), one socket per loop; an error text when the address cannot be used.
  std::string open(const std::string& host, std::uint16_t port);
  // The bound address, "HOST:PORT" ("[HOST]:PORT" for IPv6; the real port when 0 was asked for).
  std::string local_address() const;

  void start();
  // Stops accepting; connections already accepted go on.
  void stop();

 private:
  struct Acceptor {
    Acceptor(IoLoop& l) : loop(l), socket(l.io()), retry(l.io()) {}
    IoLoop& loop;
    boost::asio::ip::tcp::acceptor socket;
    boost::asio::steady_timer retry;  // the pause after a failed accept
    std::chrono::milliseconds backoff{0};
  };

  void wait(Acceptor& acceptor);
  void accept(Acceptor& acceptor);
  void take(Acceptor& acceptor, int fd, const boost::asio::ip::tcp::endpoint& peer);
  void on_accept_error(Acceptor& acceptor, const boost::system::error_code& ec);

  std::vector<std::unique_ptr<Acceptor>> acceptors_;
  SessionSet& sessions_;
  const SessionLimits& limits_;
  const std::size_t& max_connections_;
  Metrics& metrics_;
  RequestHandler handler_;
};

}  // namespace homerig
