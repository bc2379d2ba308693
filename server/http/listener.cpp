#include "http/listener.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

namespace homerig {

namespace net = boost::asio;
using tcp = net::ip::tcp;

Listener::Listener(net::io_context& io, std::vector<net::io_context*> pool, SessionSet& sessions,
                   const SessionLimits& limits, RequestHandler handler)
    : pool_(std::move(pool)),
      acceptor_(net::make_strand(io)),
      sessions_(sessions),
      limits_(limits),
      handler_(std::move(handler)) {}

std::string Listener::open(const std::string& host, std::uint16_t port) {
  boost::system::error_code ec;
  const auto address = net::ip::make_address(host, ec);
  if (ec) return "bad listen address '" + host + "': expected an IP address";
  const tcp::endpoint endpoint(address, port);
  acceptor_.open(endpoint.protocol(), ec);
  if (!ec) acceptor_.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(net::socket_base::max_listen_connections, ec);
  if (ec) return "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
  return {};
}

std::string Listener::local_address() const {
  boost::system::error_code ec;
  const auto endpoint = acceptor_.local_endpoint(ec);
  if (ec) return "?";
  return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

void Listener::start() { accept(); }

void Listener::stop() {
  net::post(acceptor_.get_executor(), [self = shared_from_this()] {
    boost::system::error_code ec;
    self->acceptor_.close(ec);
  });
}

void Listener::accept() {
  net::io_context& target = *pool_[next_++ % pool_.size()];
  acceptor_.async_accept(net::make_strand(target), [self = shared_from_this()](
                                                       boost::system::error_code ec,
                                                       tcp::socket socket) {
    if (ec == net::error::operation_aborted || !self->acceptor_.is_open()) return;
    if (!ec && !self->sessions_.stopping()) {
      std::make_shared<Session>(std::move(socket), self->sessions_, self->limits_, self->handler_)
          ->start();
    }
    self->accept();
  });
}

}  // namespace homerig
