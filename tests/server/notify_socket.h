#pragma once
// A datagram socket standing in for systemd's: the notices a ServiceManager (or the real server)
// sends to the socket $NOTIFY_SOCKET names land here.

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace homerig {

class NotifySocket {
 public:
  // name is a path, or an abstract name (no file) with a leading '@', as systemd may choose. next()
  // waits up to `wait` for a notice.
  explicit NotifySocket(std::string name,
                        std::chrono::milliseconds wait = std::chrono::milliseconds(10000))
      : name_(std::move(name)) {
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    if (fd_ < 0 || name_.empty() || name_.size() >= sizeof address.sun_path) return;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name_.data(), name_.size());
    // Fits: the name is shorter than sun_path, checked above.
    auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name_.size() + 1);
    if (name_[0] == '@') {
      address.sun_path[0] = '\0';
      --length;
    } else {
      ::unlink(name_.c_str());
    }
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0;
    timeval limit{};
    limit.tv_sec = static_cast<time_t>(wait.count() / 1000);
    limit.tv_usec = static_cast<suseconds_t>(wait.count() % 1000 * 1000);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }
  ~NotifySocket() {
    if (announced_) ::unsetenv("NOTIFY_SOCKET");
    if (fd_ >= 0) ::close(fd_);
    if (bound_ && name_[0] != '@') ::unlink(name_.c_str());
  }
  NotifySocket(const NotifySocket&) = delete;
  NotifySocket& operator=(const NotifySocket&) = delete;

  bool bound() const { return bound_; }
  const std::string& name() const { return name_; }

  // NOTIFY_SOCKET names this socket in this process (and the children it starts from now on)
  // until this is destroyed.
  void announce() {
    ::setenv("NOTIFY_SOCKET", name_.c_str(), 1);
    announced_ = true;
  }

  // The next notice, or "" when none came within the wait.
  std::string next() {
    char buffer[512];
    const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
  }

 private:
  std::string name_;
  int fd_ = -1;
  bool bound_ = false;
  bool announced_ = false;
};

}  // namespace homerig
