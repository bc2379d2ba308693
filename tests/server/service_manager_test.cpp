// Readiness notices to systemd: the datagram lands on the socket $NOTIFY_SOCKET names, and the real
// server sends READY=1 only once it answers, STOPPING=1 when told to stop.
#include "service_manager.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "server_process.h"

namespace homerig {
namespace {

// A datagram socket standing in for systemd's; NOTIFY_SOCKET names it while the test runs.
class NotifySocket {
 public:
  // A leading '@' makes it abstract (no file), as systemd may choose.
  explicit NotifySocket(std::string name) : name_(std::move(name)) {
    fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name_.data(), name_.size());
    socklen_t length = offsetof(sockaddr_un, sun_path) + name_.size() + 1;
    if (name_[0] == '@') {
      address.sun_path[0] = '\0';
      --length;
    } else {
      ::unlink(name_.c_str());
    }
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0;
    const timeval wait{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    ::setenv("NOTIFY_SOCKET", name_.c_str(), 1);
  }
  ~NotifySocket() {
    ::unsetenv("NOTIFY_SOCKET");
    ::close(fd_);
    if (name_[0] != '@') ::unlink(name_.c_str());
  }

  bool bound() const { return bound_; }
  // The next notice, or "" after ten seconds without one.
  std::string next() {
    char buffer[512];
    const auto n = ::recv(fd_, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : "";
  }

 private:
  std::string name_;
  int fd_ = -1;
  bool bound_ = false;
};

std::string unique(const std::string& stem) {
  static int counter = 0;
  return stem + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

TEST(ServiceManagerTest, NoticesReachAPathOrAnAbstractSocket) {
  for (const std::string& name : {unique("/tmp/homerig-notify-"), unique("@homerig-notify-")}) {
    NotifySocket manager(name);
    ASSERT_TRUE(manager.bound()) << name;
    ServiceManager notices;
    notices.ready("listening on test");
    EXPECT_TRUE(manager.next().starts_with("READY=1\nSTATUS=listening on test\nMAINPID=")) << name;
    notices.stopping();
    EXPECT_EQ(manager.next(), "STOPPING=1") << name;
  }
}

// Without the variable (not started by a service manager) nothing is sent and nothing fails.
TEST(ServiceManagerTest, WithoutTheVariableNothingIsSent) {
  ::unsetenv("NOTIFY_SOCKET");
  ServiceManager notices;
  notices.ready("listening on test");
  notices.stopping();
}

}  // namespace
}  // namespace homerig
