#include "http/session.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <vector>

#include "service/client_address.h"
#include "wire/server_request.h"

namespace homerig {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

void SessionSet::add(Session* session, std::weak_ptr<Session> weak) {
  {
    std::lock_guard lock(mutex_);
    sessions_.emplace(session, Entry{std::move(weak)});
  }
  metrics_.connection_opened();
}

void SessionSet::remove(Session* session) {
  std::function<void()> done;
  {
    std::lock_guard lock(mutex_);
    if (sessions_.erase(session) == 0) return;
    if (sessions_.empty() && on_empty_) done = std::exchange(on_empty_, nullptr);
  }
  metrics_.connection_closed();
  if (done) done();
}

void SessionSet::set_idle(Session* session, bool idle) {
  std::lock_guard lock(mutex_);
  if (auto it = sessions_.find(session); it != sessions_.end()) {
    it->second.idle_since = idle ? Clock::now() : Clock::time_point::max();
  }
}

std::size_t SessionSet::size() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

std::size_t SessionSet::shed_oldest_idle(std::size_t count) {
  std::vector<std::pair<Clock::time_point, std::shared_ptr<Session>>> idle;
  {
    std::lock_guard lock(mutex_);
    for (auto& [raw, entry] : sessions_) {
      if (entry.idle_since == Clock::time_point::max()) continue;
      if (auto s = entry.session.lock()) idle.emplace_back(entry.idle_since, std::move(s));
    }
  }
  count = std::min(count, idle.size());
  std::partial_sort(idle.begin(), idle.begin() + static_cast<std::ptrdiff_t>(count), idle.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < count; ++i) {
    idle[i].second->close_if_idle();
    metrics_.connection_shed();
  }
  return count;
}

void SessionSet::stop(std::function<void()> on_empty) {
  std::vector<std::shared_ptr<Session>> live;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& [raw, entry] : sessions_) {
      if (auto s = entry.session.lock()) live.push_back(std::move(s));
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
    : stream_(std::move(socket)),
      idle_timer_(stream_.get_executor()),
      set_(set),
      limits_(limits),
      handler_(handler),
      request_deadline_(std::chrono::steady_clock::now() + limits.timeout) {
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

void Session::set_idle(bool idle) {
  if (idle == idle_) return;
  idle_ = idle;
  if (!idle) ++idle_round_;
  set_.set_idle(this, idle);
}

// A connection that has sent nothing yet is idle: shutdown, or a process short of descriptors,
// may close it without losing anything. Once bytes arrive the request is in flight and is carried
// through. The wait has a timer of its own, since the stream's timer covers only reads and
// writes: a new connection waits no longer than its request deadline, a kept-alive one no longer
// than the idle time.
void Session::wait_for_request() {
  if (set_.stopping()) return close();
  if (buffer_.size() > 0) return read_request();
  set_idle(true);
  if (answered_) {
    idle_timer_.expires_after(limits_.idle_timeout);
  } else {
    idle_timer_.expires_at(request_deadline_);
  }
  idle_timer_.async_wait([self = shared_from_this(), round = idle_round_](beast::error_code ec) {
    if (!ec && self->idle_ && self->idle_round_ == round) self->close();
  });
  stream_.socket().async_wait(net::ip::tcp::socket::wait_read,
                              [self = shared_from_this()](beast::error_code ec) {
                                self->idle_timer_.cancel();
                                if (!self->idle_) return;  // closed meanwhile
                                self->set_idle(false);
                                if (ec) return self->close();
                                self->read_request();
                              });
}

void Session::read_request() {
  set_idle(false);
  // On a kept-alive connection the time for a request runs from its first byte.
  if (answered_) request_deadline_ = std::chrono::steady_clock::now() + limits_.timeout;
  parser_.emplace();
  parser_->body_limit(limits_.max_body_bytes);
  parser_->header_limit(static_cast<std::uint32_t>(limits_.max_header_bytes));
  stream_.expires_at(request_deadline_);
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
  auto& request = parser_->get();
  HttpIn in;
  in.method = std::string(request.method_string());
  in.target = std::string(request.target());
  if (auto it = request.find(kInstallHeader); it != request.end())
    in.install = std::string(it->value());
  if (auto it = request.find(http::field::authorization); it != request.end()) {
    in.authorization = std::string(it->value());
  }
  if (auto it = request.find(http::field::accept_encoding); it != request.end()) {
    in.accept_encoding = std::string(it->value());
  }
  if (auto it = request.find(http::field::if_none_match); it != request.end()) {
    in.if_none_match = std::string(it->value());
  }
  for (const auto& header : request) {
    if (!beast::iequals(header.name_string(), kForwardedForHeader)) continue;
    if (!in.forwarded_for.empty()) in.forwarded_for += ',';
    in.forwarded_for += std::string(header.value());
  }
  in.body = std::move(request.body());  // the parser is made anew for the next request
  in.peer = peer_;
  const bool keep_alive = request.keep_alive();
  const bool head = request.method() == http::verb::head;
  respond(handler_(in), keep_alive, head);
}

void Session::respond(HttpOut out, bool keep_alive, bool head) {
  keep_alive = keep_alive && !set_.stopping();
  response_ = {};
  response_.version(11);
  response_.result(static_cast<http::status>(out.status));
  response_.set(http::field::server, "homerig-server");
  response_.set(http::field::content_type, out.content_type);
  for (auto& [name, value] : out.headers) response_.set(name, value);
  response_.keep_alive(keep_alive);
  // A HEAD answer tells the length of the body a GET would get, and sends none.
  const std::size_t length = out.body.size();
  if (!head) response_.body() = std::move(out.body);
  response_.prepare_payload();
  if (head && out.status != 304) response_.content_length(length);
  stream_.expires_after(limits_.timeout);
  http::async_write(stream_, response_,
                    [self = shared_from_this(), keep_alive](beast::error_code ec, std::size_t) {
                      self->on_write(ec, keep_alive);
                    });
}

void Session::on_write(beast::error_code ec, bool keep_alive) {
  if (ec || !keep_alive) return close();
  answered_ = true;
  wait_for_request();
}

void Session::close() {
  set_idle(false);
  idle_timer_.cancel();
  beast::error_code ec;
  stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ec);
  stream_.socket().close(ec);
}

}  // namespace homerig
