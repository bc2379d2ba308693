/*
 * An accept thread takes connections and starts a thread for each, which reads a request, records
 * it, asks the handler for an answer and sends it, until the client closes or the server stops.
 * The lists, counters and stop flag shared by these threads and the test are guarded by mutex_,
 * and changed_ is signalled after each recorded request, each answer and the stop. The handler
 * runs without the lock, which lets it block in hold_until() while other connections go on.
 */
#pragma once
// A minimal HTTP/1.1 server on 127.0.0.1 for client tests: plain POSIX sockets, one thread per
// connection, keep-alive honoured so a client that reuses connections would be seen doing so.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace homerig::loopback {

struct SeenRequest {
  std::string method;
  std::string target;
  // One value per name: when a header is repeated, the last one read stays.
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  int connection = 0;  // which accepted connection carried it, counting from 1

  bool has_header(const std::string& name) const { return headers.count(name) != 0; }
};

struct CannedAnswer {
  int status = 200;
  std::string reason = "OK";
  std::string body;
};

class LoopbackHttpServer {
 public:
  // handler runs on the connection's thread and may block; stopping() tells it to give up.
  using Handler = std::function<CannedAnswer(const SeenRequest&)>;

  explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, so servers in parallel test runs do not collide.
    // The number chosen is read back below for url().
    address.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listen_fd_, 64) != 0)
      throw std::runtime_error(std::string("loopback server: cannot listen: ") +
                               std::strerror(errno));
    socklen_t length = sizeof address;
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The thread starts last, once the socket is listening and the port is known.
    accept_thread_ = std::thread([this] { accept_loop(); });
  }

  // The order matters: raise the flag, wake whatever blocks, join the accept thread and then the
  // connection threads. The lock is given up before the joins, since the threads need it to
  // finish.
  ~LoopbackHttpServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      // Shutting a socket down makes a blocked recv() return, so its thread leaves its loop. The
      // descriptor is closed by serve(), which owns it.
      for (int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
    }
    changed_.notify_all();
    // Joined first because it is the thread that adds to connection_threads_; after this the
    // vector no longer changes and can be walked without the lock.
    accept_thread_.join();
    for (std::thread& t : connection_threads_) t.join();
    ::close(listen_fd_);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Returns a copy made under the lock, so the caller can inspect it while further requests
  // arrive.
  std::vector<SeenRequest> seen() const {
    std::lock_guard lock(mutex_);
    return seen_;
  }

  int connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
  }

  int answered() const {
    std::lock_guard lock(mutex_);
    return answered_;
  }

  // Waits until at least count requests have arrived (their answers may still be pending).
  bool wait_for_requests(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return seen_.size() >= count; });
  }

  // The count rises after send() has returned, so a client may already hold its answer shortly
  // before this wait sees it. The result is false if the limit passes first.
  bool wait_for_answers(int count, std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return answered_ >= count; });
  }

  // For handlers: blocks until the predicate over the requests seen so far holds, the server stops,
  // or the limit passes. Returns the number of requests seen at that moment.
  std::size_t hold_until(const std::function<bool(std::size_t seen)>& ready,
                         std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    // Waiting releases the mutex, so other connections can record the requests this one waits for.
    // The predicate runs with the mutex held and must not call seen() or another locking member,
    // which would deadlock.
    changed_.wait_for(lock, limit, [&] { return stopping_ || ready(seen_.size()); });
    return seen_.size();
  }

 private:
  void accept_loop() {
    while (true) {
      // The 20 ms timeout bounds how long the loop goes without looking at stopping_ when nobody
      // connects; a plain accept() could block the destructor's join for good.
      pollfd waiting{listen_fd_, POLLIN, 0};
      ::poll(&waiting, 1, 20);
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
      }
      if ((waiting.revents & POLLIN) == 0) continue;
      const int fd = ::accept(listen_fd_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      // The flag is checked again because the destructor may have run its shutdown pass since the
      // check above. A connection added after that pass would never be woken, and joining its
      // thread could hang.
      if (stopping_) {
        ::close(fd);
        return;
      }
      open_fds_.push_back(fd);
      // Counted under the same lock as the list, so numbers follow the order of acceptance,
      // starting at 1.
      const int number = ++connections_;
      connection_threads_.emplace_back([this, fd, number] { serve(fd, number); });
    }
  }

  void serve(int fd, int number) {
    // The buffer outlives a single request: bytes read past the end of one belong to the next on
    // the same connection.
    std::string buffer;
    SeenRequest request;
    while (read_request(fd, buffer, request)) {
      request.connection = number;
      {
        std::lock_guard lock(mutex_);
        // Recorded before the handler runs, so wait_for_requests() and hold_until() count requests
        // that are still unanswered.
        seen_.push_back(request);
      }
      changed_.notify_all();
      const CannedAnswer answer = handler_(request);
      // The connection stays open after the answer, so Content-Length is what tells the client
      // where the body ends.
      std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason +
                        "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                        "\r\nContent-Type: text/plain\r\n\r\n" + answer.body;
      // MSG_NOSIGNAL turns a write to a connection the client has closed into an error return;
      // otherwise SIGPIPE would end the test process.
      if (::send(fd, out.data(), out.size(), MSG_NOSIGNAL) < 0) break;
      {
        std::lock_guard lock(mutex_);
        ++answered_;
      }
      changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    // The descriptor leaves the list before it is closed, under one lock. Otherwise the system
    // could reuse its number and the destructor would shut down an unrelated socket.
    open_fds_.erase(std::find(open_fds_.begin(), open_fds_.end(), fd));
    ::close(fd);
  }

  // Reads one request; false at the end of the connection or on something it cannot parse.
  static bool read_request(int fd, std::string& buffer, SeenRequest& request) {
    // serve() passes the same object each time, so headers of the previous request must be
    // cleared.
    request = {};
    std::size_t head_end;
    while ((head_end = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (!read_more(fd, buffer)) return false;
    }
    const std::string head = buffer.substr(0, head_end);
    // The 4 skips the blank line that ends the head; what remains is the start of the body, if
    // some of it came along.
    buffer.erase(0, head_end + 4);

    std::size_t line_end = head.find("\r\n");
    const std::string request_line = head.substr(0, line_end);
    const auto first_blank = request_line.find(' ');
    const auto second_blank = request_line.find(' ', first_blank + 1);
    if (first_blank == std::string::npos || second_blank == std::string::npos) return false;
    request.method = request_line.substr(0, first_blank);
    // In "POST /a.php HTTP/1.1" the blanks are at 4 and 11, so the target starts at 5 and has 11 -
    // 4 - 1 = 6 characters.
    request.target = request_line.substr(first_blank + 1, second_blank - first_blank - 1);

    // The head was cut before its final line break, so the last header has no break after it:
    // line_end becomes npos, the line runs to the end and the loop stops. A head without headers
    // skips the loop.
    while (line_end != std::string::npos) {
      const std::size_t start = line_end + 2;
      line_end = head.find("\r\n", start);
      const std::string line =
          head.substr(start, line_end == std::string::npos ? std::string::npos : line_end - start);
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return std::tolower(c); });
      std::string value = line.substr(colon + 1);
      // For a value of blanks alone the search gives npos, and erase() then empties the string.
      value.erase(0, value.find_first_not_of(' '));
      request.headers[name] = value;
    }

    // Without a Content-Length header the body counts as empty, as for a GET.
    std::size_t length = 0;
    if (request.has_header("content-length")) {
      length = std::stoul(request.headers["content-length"]);
    }
    while (buffer.size() < length) {
      if (!read_more(fd, buffer)) return false;
    }
    // Just the announced length is taken, and whatever follows stays in the buffer for the next
    // call.
    request.body = buffer.substr(0, length);
    buffer.erase(0, length);
    return true;
  }

  static bool read_more(int fd, std::string& buffer) {
    char chunk[4096];
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    // Zero means that the peer closed or the socket was shut down, and a negative value is an
    // error; both end the connection.
    if (got <= 0) return false;
    buffer.append(chunk, static_cast<std::size_t>(got));
    return true;
  }

  Handler handler_;
  int listen_fd_ = -1;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<int> open_fds_;
  std::vector<SeenRequest> seen_;
  int connections_ = 0;
  int answered_ = 0;
  std::vector<std::thread> connection_threads_;

  std::thread accept_thread_;
};

}  // namespace homerig::loopback
