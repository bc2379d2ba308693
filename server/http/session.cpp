#include "http/session.h"

#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/status.hpp>
#include <cerrno>

#include "service/client_address.h"
#include "wire/server_request.h"

namespace homerig {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

namespace {

constexpr std::string_view kCsrfHeader = "X-CSRF-Token";

// Bytes asked of the socket at a time; a game request is a few hundred. Below 1 KiB, so that
// the buffer is a small allocation, which the allocator serves without tidying its free lists.
constexpr std::size_t kReadChunk = 960;

// The status line and the headers of `answer`, its body left out for a HEAD request and for a
// status that has none (1xx, 204, 304). The headers the session writes itself (Server,
// Content-Length, Connection) are not taken from answer.headers; a Content-Type there replaces
// answer.content_type.
void append_answer_head(std::string& out, const HttpOut& answer, bool keep_alive, bool head) {
  const int status = answer.status;
  const bool bodiless = (status >= 100 && status < 200) || status == 204 || status == 304;
  out += "HTTP/1.1 ";
  out += std::to_string(status);
  out += ' ';
  const auto reason = http::obsolete_reason(static_cast<http::status>(status));
  out.append(reason.data(), reason.size());
  out += "\r\nServer: homerig-server\r\nContent-Type: ";
  std::string_view content_type = answer.content_type;
  for (const auto& [name, value] : answer.headers) {
    if (beast::iequals(name, "Content-Type")) content_type = value;
  }
  out += content_type;
  for (const auto& [name, value] : answer.headers) {
    if (beast::iequals(name, "Content-Type") || beast::iequals(name, "Content-Length") ||
        beast::iequals(name, "Connection") || beast::iequals(name, "Server")) {
      continue;
    }
    out += "\r\n";
    out += name;
    out += ": ";
    out += value;
  }
  if (!keep_alive) out += "\r\nConnection: close";
  if (!bodiless) {
    out += "\r\nContent-Length: ";
    out += std::to_string(answer.body.size());
  }
  out += "\r\n\r\n";
  if (!head && !bodiless) out += answer.body;
}

}  // namespace

Session::Session(IoLoop& loop, int fd, const net::ip::tcp::endpoint& peer, SessionSet& set,
                 const SessionLimits& limits, const RequestHandler& handler)
    : loop_(loop),
      fd_(fd),
      socket_(loop.io()),
      protocol_(peer.protocol()),
      peer_(peer.address().to_string()),
      set_(set),
      limits_(limits),
      handler_(handler),
      // Whatever is not yet parsed stays here: at most a header, as the body is parsed as it
      // comes.
      buffer_(limits.max_header_bytes + kReadChunk) {}

Session::~Session() {
  if (!registered_ && !closed_) ::close(fd_);
  set_.remove(this);
}

void Session::start() {
  set_.add(this, weak_from_this());
  deadline_ = Clock::now() + limits_.timeout;
  read();
}

void Session::close_if_idle() {
  // Asked once until the loop has acted on it: a second shed in between picks another session.
  if (close_asked_.exchange(true)) return;
  net::post(loop_.io(), [self = shared_from_this()] {
    self->close_asked_.store(false);
    if (self->idle_) self->close();
  });
}

void Session::set_idle(bool idle) {
  if (idle == idle_) return;
  idle_ = idle;
  idle_since_.store(idle ? Clock::now().time_since_epoch().count() : kBusy,
                    std::memory_order_relaxed);
}

std::optional<Session::Clock::time_point> Session::idle_since() const {
  const auto ticks = idle_since_.load(std::memory_order_relaxed);
  if (ticks == kBusy || close_asked_.load()) return std::nullopt;
  return Clock::time_point(Clock::duration(ticks));
}

// Reads until the buffered bytes make a request. A connection that has sent nothing yet is idle:
// shutdown, or a process short of descriptors, may close it without losing anything. Once bytes
// arrive the request is in flight and is carried through.
void Session::read() {
  for (;;) {
    if (closed_) return;
    if (buffer_.size() > 0) {
      set_idle(false);
      if (parse()) return;
    }
    if (registered_) return read_from_reactor();
    if (buffer_.size() + kReadChunk > buffer_.max_size()) {
      return respond({400, "malformed request"}, false);
    }
    const auto space = buffer_.prepare(kReadChunk);
    const ssize_t got = ::recv(fd_, space.data(), space.size(), 0);
    if (got > 0) {
      buffer_.commit(static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      register_socket();
      return read_from_reactor();
    }
    return close();  // the end of the stream, or a failed socket
  }
}

bool Session::parse() {
  if (!parser_) {
    parser_.emplace();
    parser_->eager(true);
    parser_->body_limit(limits_.max_body_bytes);
    parser_->header_limit(static_cast<std::uint32_t>(limits_.max_header_bytes));
  }
  while (buffer_.size() > 0 && !parser_->is_done()) {
    beast::error_code ec;
    const std::size_t used = parser_->put(buffer_.data(), ec);
    buffer_.consume(used);
    if (ec == http::error::need_more) break;
    if (ec == http::error::body_limit) {
      respond({413, "body too large"}, false);
      return true;
    }
    if (ec) {
      respond({400, "malformed request"}, false);
      return true;
    }
    if (used == 0) break;
  }
  if (!parser_->is_done()) return false;
  on_request();
  return true;
}

void Session::read_from_reactor() {
  if (buffer_.size() == 0 && !parser_) set_idle(true);
  if (set_.stopping() && idle_) return close();
  wait_until(deadline_);
  if (buffer_.size() + kReadChunk > buffer_.max_size()) {
    return respond({400, "malformed request"}, false);
  }
  socket_.async_read_some(buffer_.prepare(kReadChunk),
                          [self = shared_from_this()](beast::error_code ec, std::size_t got) {
                            self->stop_waiting();
                            if (self->closed_) return;
                            if (ec) return self->close();
                            self->buffer_.commit(got);
                            // On a kept-alive connection the time for a request runs from its
                            // first byte.
                            if (self->answered_ && !self->parser_)
                              self->deadline_ = Clock::now() + self->limits_.timeout;
                            self->read();
                          });
}

void Session::on_request() {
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
    if (header.name() == http::field::cookie) {
      if (!in.cookie.empty()) in.cookie += "; ";
      in.cookie += std::string(header.value());
      continue;
    }
    if (!beast::iequals(header.name_string(), kForwardedForHeader)) continue;
    if (!in.forwarded_for.empty()) in.forwarded_for += ',';
    in.forwarded_for += std::string(header.value());
  }
  if (auto it = request.find(kCsrfHeader); it != request.end()) {
    in.csrf_token = std::string(it->value());
  }
  in.body = std::move(request.body());
  in.peer = peer_;
  keep_alive_ = request.keep_alive();
  head_ = request.method() == http::verb::head;
  parser_.reset();  // made anew for the next request
  handler_(std::move(in),
           [self = shared_from_this()](HttpOut out) { self->answer(std::move(out)); });
}

void Session::answer(HttpOut out) {
  if (!loop_.in_this_thread()) return loop_.hand_over(shared_from_this(), std::move(out));
  respond(out, keep_alive_);
}

void Session::respond(const HttpOut& out, bool keep_alive) {
  if (closed_) return;
  keep_alive_ = keep_alive && !set_.closing();
  out_.clear();
  append_answer_head(out_, out, keep_alive_, head_);
  written_ = 0;
  write();
}

void Session::write() {
  if (!registered_) {
    while (written_ < out_.size()) {
      const ssize_t sent =
          ::send(fd_, out_.data() + written_, out_.size() - written_, MSG_NOSIGNAL);
      if (sent >= 0) {
        written_ += static_cast<std::size_t>(sent);
        continue;
      }
      if (errno == EINTR) continue;
      if (errno != EAGAIN && errno != EWOULDBLOCK) return close();
      register_socket();
      break;
    }
    if (written_ == out_.size()) return on_written();
  }
  wait_until(Clock::now() + limits_.timeout);
  net::async_write(socket_, net::buffer(out_.data() + written_, out_.size() - written_),
                   [self = shared_from_this()](beast::error_code ec, std::size_t) {
                     self->stop_waiting();
                     if (self->closed_) return;
                     if (ec) return self->close();
                     self->written_ = self->out_.size();
                     self->on_written();
                   });
}

void Session::on_written() {
  head_ = false;
  if (!keep_alive_ || set_.stopping()) return close();
  answered_ = true;
  deadline_ = Clock::now() + limits_.idle_timeout;
  // Requests sent ahead are answered one after the other from the loop, not from deeper and
  // deeper in this call.
  if (buffer_.size() > 0)
    return net::post(loop_.io(), [self = shared_from_this()] { self->read(); });
  read();
}

void Session::register_socket() {
  if (registered_) return;
  beast::error_code ec;
  socket_.assign(protocol_, fd_, ec);
  registered_ = true;
  if (ec) close();
}

void Session::wait_until(Clock::time_point deadline) {
  deadline_ = deadline;
  loop_.watch(*this);
}

void Session::stop_waiting() { loop_.unwatch(*this); }

void Session::close() {
  if (closed_) return;
  closed_ = true;
  stop_waiting();
  set_idle(false);
  if (registered_) {
    beast::error_code ec;
    socket_.close(ec);
  } else {
    ::close(fd_);
  }
}

}  // namespace homerig
