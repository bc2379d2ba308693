#pragma once
// Accepts connections on one address and starts a session for each.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <memory>
#include <string>
#include <vector>

#include "http/session.h"

namespace homerig {

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Accepts on io; each connection runs on the next context of `pool` in turn (one context per
  // I/O thread, so that no single reactor thread does everyone's socket work). handler, limits,
  // sessions and the contexts must outlive every session the listener starts.
  Listener(boost::asio::io_context& io, std::vector<boost::asio::io_context*> pool,
           SessionSet& sessions, const SessionLimits& limits, RequestHandler handler);

  // Binds and listens; an error text when the address cannot be used.
  std::string open(const std::string& host, std::uint16_t port);
  // The bound address, "HOST:PORT" (the real port when 0 was asked for).
  std::string local_address() const;

  void start();
  // Stops accepting; connections already accepted go on.
  void stop();

 private:
  void accept();

  std::vector<boost::asio::io_context*> pool_;
  std::size_t next_ = 0;
  boost::asio::ip::tcp::acceptor acceptor_;
  SessionSet& sessions_;
  const SessionLimits& limits_;
  RequestHandler handler_;
};

}  // namespace homerig
