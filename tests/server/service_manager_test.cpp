// Readiness notices to systemd: the datagram lands on the socket $NOTIFY_SOCKET names, and the real
// server sends READY=1 only once it answers, STOPPING=1 when told to stop.
#include "service_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "notify_socket.h"

namespace homerig {
namespace {

std::string unique(const std::string& stem) {
  static int counter = 0;
  return stem + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

TEST(ServiceManagerTest, NoticesReachAPathOrAnAbstractSocket) {
  for (const std::string& name : {unique("/tmp/homerig-notify-"), unique("@homerig-notify-")}) {
    NotifySocket manager(name);
    ASSERT_TRUE(manager.bound()) << name;
    manager.announce();
    ServiceManager notices;
    notices.ready("listening on test");
    EXPECT_TRUE(manager.next().starts_with("READY=1\nSTATUS=listening on test\nMAINPID=")) << name;
    notices.stopping();
    EXPECT_EQ(manager.next(), "STOPPING=1") << name;
  }
}

// Without the variable (not started by a service manager) nothing is sent and nothing fails: a
// manager listening where the variable would point hears nothing.
TEST(ServiceManagerTest, WithoutTheVariableNothingIsSent) {
  NotifySocket manager(unique("@homerig-notify-"), std::chrono::milliseconds(200));
  ASSERT_TRUE(manager.bound());
  ::unsetenv("NOTIFY_SOCKET");
  ServiceManager notices;
  notices.ready("listening on test");
  notices.stopping();
  EXPECT_EQ(manager.next(), "");
}

}  // namespace
}  // namespace homerig
