#include "http/session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include "wire/server_request.h"

namespace homerig {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

void SessionSet::add(Session* session, std::weak_ptr<Session> weak) {
  std::lock_guard lock(mutex_);
  sessions_.emplace(session, std::move(weak));
}

void SessionSet::remove(Session* session) {
  std::function<void()> done;
  {
    std::lock_guard lock(mutex_);
    sessions_.erase(session);
    if (sessions_.empty() && on_empty_) done = std::exchange(on_empty_, nullptr);
  }
  if (done) done();
}

void SessionSet::stop(std::function<void()> on_empty) {
  std::vector<std::shared_ptr<Session>> live;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& [raw, weak] : sessions_) {
      if (auto s = weak.lock()) live.push_back(std::move(s));
    }
    if (sessions_.empty()) {
      on_empty_ = nullptr;
    } else {
      on_empty_ = std::move(on_empty);
      on_empty = nullptr;
    }
  }
  for (auto& s : live) s->close_if_idle();
  if (on_empty) on_empty();
}

Session::Session(net::ip::tcp::socket socket, SessionSet& set, const SessionLimits& limits,
                 const RequestHandler& handler)
    : stream_(std::move(socket)), set_(set), limits_(limits), handler_(handler) {
  beast::error_code ec;
  const auto remote = stream_.socket().remote_endpoint(ec);
  peer_ = ec ? "unknown" : remote.address().to_string();
}

Session::~Session() { set_.remove(this); }

void Session::start() {
  set_.add(this, weak_from_this());
  net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->wait_for_request(); });
}

void Session::close_if_idle() {
  net::post(stream_.get_executor(), [self = shared_from_this()] {
    if (self->idle_) self->close();
  });
}

// A connection that has sent nothing yet is idle: shutdown may close it without losing anything.
// Once bytes arrive the request is in flight and is carried through.
void Session::wait_for_request() {
  if (set_.stopping()) return close();
  if (buffer_.size() > 0) return read_request();
  idle_ = true;
  stream_.expires_after(limits_.timeout);
  stream_.socket().async_wait(net::ip::tcp::socket::wait_read,
                              [self = shared_from_this()](beast::error_code ec) {
                                self->idle_ = false;
                                if (ec) return self->close();
                                self->read_request();
                              });
}

void Session::read_request() {
  idle_ = false;
  parser_.emplace();
  parser_->body_limit(limits_.max_body_bytes);
  parser_->header_limit(static_cast<std::uint32_t>(limits_.max_header_bytes));
  stream_.expires_after(limits_.timeout);
  http::async_read(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code ec, std::size_t) { self->on_read(ec); });
}

void Session::on_read(beast::error_code ec) {
  if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
      ec == net::error::operation_aborted || ec == net::error::connection_reset) {
    return close();
  }
  if (ec == http::error::body_limit) return respond({413, "body too large"}, false);
  if (ec) return respond({400, "malformed request"}, false);
  const auto& request = parser_->get();
  HttpIn in;
  in.method = std::string(request.method_string());
  in.target = std::string(request.target());
  if (auto it = request.find(kInstallHeader); it != request.end())
    in.install = std::string(it->value());
  if (auto it = request.find(http::field::authorization); it != request.end()) {
    in.authorization = std::string(it->value());
  }
  in.body = request.body();
  in.peer = peer_;
  const bool keep_alive = request.keep_alive();
  respond(handler_(in), keep_alive);
}

void Session::respond(HttpOut out, bool keep_alive) {
  keep_alive = keep_alive && !set_.stopping();
  response_ = {};
  response_.version(11);
  response_.result(static_cast<http::status>(out.status));
  response_.set(http::field::server, "homerig-server");
  response_.set(http::field::content_type, out.content_type);
  response_.keep_alive(keep_alive);
  response_.body() = std::move(out.body);
  response_.prepare_payload();
  stream_.expires_after(limits_.timeout);
  http::async_write(stream_, response_,
                    [self = shared_from_this(), keep_alive](beast::error_code ec, std::size_t) {
                      self->on_write(ec, keep_alive);
                    });
}

void Session::on_write(beast::error_code ec, bool keep_alive) {
  if (ec || !keep_alive) return close();
  wait_for_request();
}

void Session::close() {
  idle_ = false;
  beast::error_code ec;
  stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
  stream_.socket().close(ec);
}

}  // namespace homerig
