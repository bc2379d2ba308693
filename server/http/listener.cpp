#include "http/listener.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

namespace homerig {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// After a failed accept the listener waits before it tries again, from the first pause up to the
// last, doubling each time: a process out of descriptors would otherwise fail the same accept in
// a loop that takes a whole core and leaves no time for the sessions that free descriptors.
constexpr std::chrono::milliseconds kFirstPause{10};
constexpr std::chrono::milliseconds kLastPause{1000};

bool out_of_descriptors(const boost::system::error_code& ec) {
  return ec == net::error::no_descriptors ||
         ec == boost::system::errc::too_many_files_open_in_system ||
         ec == net::error::no_buffer_space || ec == net::error::no_memory;
}

}  // namespace

Listener::Listener(net::io_context& io, std::vector<net::io_context*> pool, SessionSet& sessions,
                   const SessionLimits& limits, std::size_t max_connections, Metrics& metrics,
                   RequestHandler handler)
    : pool_(std::move(pool)),
      acceptor_(net::make_strand(io)),
      retry_(acceptor_.get_executor()),
      sessions_(sessions),
      limits_(limits),
      max_connections_(max_connections),
      metrics_(metrics),
      handler_(std::move(handler)) {}

std::string Listener::open(const std::string& host, std::uint16_t port) {
  boost::system::error_code ec;
  tcp::endpoint endpoint;
  if (const auto address = net::ip::make_address(host, ec); !ec) {
    endpoint = tcp::endpoint(address, port);
  } else {
    tcp::resolver resolver(acceptor_.get_executor());
    const auto results = resolver.resolve(
        host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || results.empty()) {
      return "cannot listen on " + host + ":" + std::to_string(port) +
             ": the host name does not resolve" + (ec ? " (" + ec.message() + ")" : "");
    }
    endpoint = results.begin()->endpoint();
  }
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
  const std::string host = endpoint.address().to_string();
  return (endpoint.address().is_v6() ? "[" + host + "]" : host) + ":" +
         std::to_string(endpoint.port());
}

void Listener::start() { accept(); }

void Listener::stop() {
  net::post(acceptor_.get_executor(), [self = shared_from_this()] {
    boost::system::error_code ec;
    self->acceptor_.close(ec);
    self->retry_.cancel();
  });
}

void Listener::accept() {
  net::io_context& target = *pool_[next_++ % pool_.size()];
  // Each context is run by one thread, which orders a session's handlers without a strand.
  acceptor_.async_accept(target.get_executor(), [self = shared_from_this()](
                                                    boost::system::error_code ec,
                                                    tcp::socket socket) {
    if (ec == net::error::operation_aborted || !self->acceptor_.is_open()) return;
    if (ec) return self->on_accept_error(ec);
    self->backoff_ = std::chrono::milliseconds{0};
    if (!self->sessions_.stopping()) {
      // At the cap the connection idle the longest makes room; with none idle this one goes.
      if (self->sessions_.size() >= self->max_connections_ &&
          self->sessions_.shed_oldest_idle(1) == 0) {
        self->metrics_.connection_refused();
        boost::system::error_code ignored;
        socket.close(ignored);
      } else {
        std::make_shared<Session>(std::move(socket), self->sessions_, self->limits_, self->handler_)
            ->start();
      }
    }
    self->accept();
  });
}

void Listener::on_accept_error(const boost::system::error_code& ec) {
  metrics_.accept_failed();
  // Out of descriptors the cap was set too high for the process's limit: the connection idle the
  // longest gives its descriptor to the next accept.
  if (out_of_descriptors(ec)) sessions_.shed_oldest_idle(1);
  backoff_ = backoff_.count() == 0 ? kFirstPause : std::min(backoff_ * 2, kLastPause);
  retry_.expires_after(backoff_);
  retry_.async_wait([self = shared_from_this()](const boost::system::error_code& wait_ec) {
    if (!wait_ec && self->acceptor_.is_open()) self->accept();
  });
}

}  // namespace homerig
