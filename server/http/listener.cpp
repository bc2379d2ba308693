#include "http/listener.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/post.hpp>
#include <cerrno>
#include <cstring>

namespace homerig {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// After a failed accept the listener waits before it tries again, from the first pause up to the
// last, doubling each time: a process out of descriptors would otherwise fail the same accept in
// a loop that takes a whole core and leaves no time for the sessions that free descriptors.
constexpr std::chrono::milliseconds kFirstPause{10};
constexpr std::chrono::milliseconds kLastPause{1000};
// Connections taken at one wake-up before the loop turns to its other work.
constexpr int kAcceptsPerWake = 32;

bool out_of_descriptors(const boost::system::error_code& ec) {
  return ec == net::error::no_descriptors ||
         ec == boost::system::errc::too_many_files_open_in_system ||
         ec == net::error::no_buffer_space || ec == net::error::no_memory;
}

}  // namespace

Listener::Listener(const std::vector<IoLoop*>& loops, SessionSet& sessions,
                   const SessionLimits& limits, const std::size_t& max_connections,
                   Metrics& metrics, RequestHandler handler)
    : sessions_(sessions),
      limits_(limits),
      max_connections_(max_connections),
      metrics_(metrics),
      handler_(std::move(handler)) {
  for (IoLoop* loop : loops) acceptors_.push_back(std::make_unique<Acceptor>(*loop));
}

std::string Listener::open(const std::string& host, std::uint16_t port) {
  const auto failed = [&](const std::string& why) {
    return "cannot listen on " + host + ":" + std::to_string(port) + ": " + why;
  };
  boost::system::error_code ec;
  tcp::endpoint endpoint;
  if (const auto address = net::ip::make_address(host, ec); !ec) {
    endpoint = tcp::endpoint(address, port);
  } else {
    tcp::resolver resolver(acceptors_.front()->loop.io());
    const auto results = resolver.resolve(
        host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || results.empty()) {
      return failed(std::string("the host name does not resolve") +
                    (ec ? " (" + ec.message() + ")" : ""));
    }
    endpoint = results.begin()->endpoint();
  }
  // The kernel holds a new connection back until its first bytes arrive (or the request time is
  // up), so an accepted connection can be read at once.
  const int defer = static_cast<int>(limits_.timeout.count());
  for (auto& acceptor : acceptors_) {
    auto& socket = acceptor->socket;
    socket.open(endpoint.protocol(), ec);
    if (!ec) socket.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) {
      const int on = 1;
      if (::setsockopt(socket.native_handle(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
          ::setsockopt(socket.native_handle(), IPPROTO_TCP, TCP_DEFER_ACCEPT, &defer,
                       sizeof defer) != 0) {
        ec.assign(errno, boost::system::system_category());
      }
    }
    if (!ec) socket.bind(endpoint, ec);
    if (!ec) socket.listen(net::socket_base::max_listen_connections, ec);
    if (!ec) socket.non_blocking(true, ec);
    if (ec) return failed(ec.message());
    // Port 0: the first socket has its port now, and the others join it there.
    if (endpoint.port() == 0) endpoint.port(socket.local_endpoint(ec).port());
    if (ec) return failed(ec.message());
  }
  return {};
}

std::string Listener::local_address() const {
  boost::system::error_code ec;
  const auto endpoint = acceptors_.front()->socket.local_endpoint(ec);
  if (ec) return "?";
  const std::string host = endpoint.address().to_string();
  return (endpoint.address().is_v6() ? "[" + host + "]" : host) + ":" +
         std::to_string(endpoint.port());
}

void Listener::start() {
  for (auto& acceptor : acceptors_) {
    net::post(acceptor->loop.io(), [self = shared_from_this(), a = acceptor.get()] {
      if (a->socket.is_open()) self->accept(*a);
    });
  }
}

void Listener::stop() {
  for (auto& acceptor : acceptors_) {
    net::post(acceptor->loop.io(), [self = shared_from_this(), a = acceptor.get()] {
      boost::system::error_code ec;
      a->socket.close(ec);
      a->retry.cancel();
    });
  }
}

void Listener::wait(Acceptor& acceptor) {
  acceptor.socket.async_wait(tcp::acceptor::wait_read, [self = shared_from_this(), a = &acceptor](
                                                           const boost::system::error_code& ec) {
    if (ec || !a->socket.is_open()) return;
    self->accept(*a);
  });
}

void Listener::accept(Acceptor& acceptor) {
  for (int i = 0; i < kAcceptsPerWake; ++i) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd = ::accept4(acceptor.socket.native_handle(), reinterpret_cast<sockaddr*>(&address),
                             &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return wait(acceptor);
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return on_accept_error(acceptor, {errno, boost::system::system_category()});
    }
    acceptor.backoff = std::chrono::milliseconds{0};
    tcp::endpoint peer;
    if (length <= peer.capacity()) {
      std::memcpy(peer.data(), &address, length);
      peer.resize(length);
    }
    take(acceptor, fd, peer);
  }
  // More may be waiting: the loop's other work goes first, then this listener again.
  net::post(acceptor.loop.io(), [self = shared_from_this(), a = &acceptor] {
    if (a->socket.is_open()) self->accept(*a);
  });
}

void Listener::take(Acceptor& acceptor, int fd, const tcp::endpoint& peer) {
  if (sessions_.stopping()) {
    ::close(fd);
    return;
  }
  // At the cap the connection idle the longest makes room; with none idle this one goes.
  if (sessions_.size() >= max_connections_ && sessions_.shed_oldest_idle(1) == 0) {
    metrics_.connection_refused();
    ::close(fd);
    return;
  }
  std::make_shared<Session>(acceptor.loop, fd, peer, sessions_, limits_, handler_)->start();
}

void Listener::on_accept_error(Acceptor& acceptor, const boost::system::error_code& ec) {
  metrics_.accept_failed();
  // Out of descriptors the cap was set too high for the process's limit: the connection idle the
  // longest gives its descriptor to the next accept.
  if (out_of_descriptors(ec)) sessions_.shed_oldest_idle(1);
  acceptor.backoff =
      acceptor.backoff.count() == 0 ? kFirstPause : std::min(acceptor.backoff * 2, kLastPause);
  acceptor.retry.expires_after(acceptor.backoff);
  acceptor.retry.async_wait(
      [self = shared_from_this(), a = &acceptor](const boost::system::error_code& wait_ec) {
        if (!wait_ec && a->socket.is_open()) self->accept(*a);
      });
}

}  // namespace homerig
