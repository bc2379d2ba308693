// The real executable's connections: nothing stays open that sends nothing, and a process out of
// descriptors makes room by closing the connections idle the longest.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "server_process.h"

namespace homerig {
namespace {

using namespace std::chrono_literals;

// One whole answer read from a kept-alive connection (headers, then Content-Length bytes).
std::string read_one_answer(int fd) {
  std::string data;
  char c;
  while (data.find("\r\n\r\n") == std::string::npos && ::recv(fd, &c, 1, 0) == 1) data += c;
  const auto at = data.find("Content-Length: ");
  std::size_t length = at == std::string::npos ? 0 : std::stoul(data.substr(at + 16));
  while (length > 0 && ::recv(fd, &c, 1, 0) == 1) {
    data += c;
    --length;
  }
  return data;
}

// The value of an unlabelled sample in a metrics text, or -1.
long long sample(const std::string& metrics, const std::string& name) {
  const auto at = metrics.find("\n" + name + " ");
  return at == std::string::npos ? -1 : std::stoll(metrics.substr(at + name.size() + 2));
}

TEST(ConnectionTest, ConnectionsThatSendNoRequestAreClosed) {
  ServerProcess server({}, "", [] {
    ::setenv("HOMERIG_SERVER_REQUEST_TIMEOUT_SECONDS", "1", 1);
    ::setenv("HOMERIG_SERVER_IDLE_TIMEOUT_SECONDS", "1", 1);
  });
  ASSERT_GT(server.port(), 0);
  const int silent = server.connect_socket();  // sends nothing at all
  const int kept = server.connect_socket();    // kept alive after one answer
  const int half = server.connect_socket();    // stops in the middle of its headers
  ASSERT_GE(silent, 0);
  ASSERT_GE(kept, 0);
  ASSERT_GE(half, 0);
  std::string request = ServerProcess::post("/CheckEm.php", "code=1234567");
  request.replace(request.find("Connection: close"), 17, "Connection: keep-alive");
  ServerProcess::send_all(kept, request);
  EXPECT_EQ(body_of(read_one_answer(kept)), "1");
  ServerProcess::send_all(half, "POST /CheckEm.php HTTP/1.1\r\nHost: x\r\n");
  // Long enough that only a server that never closes them fails.
  EXPECT_TRUE(ServerProcess::closed_by_server(silent, 20s));
  EXPECT_TRUE(ServerProcess::closed_by_server(kept, 20s));
  EXPECT_TRUE(ServerProcess::closed_by_server(half, 20s));
  for (int fd : {silent, kept, half}) ::close(fd);
}

// A server allowed 64 descriptors, and 100 kept-alive connections, each idle after one answer and
// not timed out: a player's request on a new connection is still answered, because the
// connections idle the longest are closed to make room. With the cap left to the server, it never
// runs out; with a cap past its descriptor limit, it runs out and the failed accepts close idle
// connections. Built with the sanitizers, the server's runtime checks pointers through a pipe of
// its own; out of descriptors that check fails and reports a fault that is none.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(ConnectionTest, OutOfDescriptorsTheOldestIdleConnectionsMakeRoom) {
  struct Case {
    const char* what;
    const char* max_connections;  // empty: the default
    bool accept_errors;
  };
  for (const Case& c : {Case{"the cap from the descriptor limit", "", false},
                        Case{"a cap past the descriptor limit", "100000", true}}) {
    SCOPED_TRACE(c.what);
    if (c.accept_errors && kSanitized) {
      std::printf("skipped under the sanitizers: %s\n", c.what);
      continue;
    }
    ServerProcess server({"--admin-listen", "127.0.0.1:0"}, "", [&c] {
      const rlimit limit{64, 64};
      ::setrlimit(RLIMIT_NOFILE, &limit);
      ::setenv("HOMERIG_SERVER_ADMIN_TOKEN", "t", 1);
      ::setenv("HOMERIG_SERVER_THREADS", "1", 1);
      ::setenv("HOMERIG_SERVER_REQUEST_TIMEOUT_SECONDS", "600", 1);
      ::setenv("HOMERIG_SERVER_IDLE_TIMEOUT_SECONDS", "600", 1);
      if (*c.max_connections) ::setenv("HOMERIG_SERVER_MAX_CONNECTIONS", c.max_connections, 1);
    });
    ASSERT_GT(server.port(), 0) << server.log();
    const int admin_port = server.second_line_port();
    std::vector<int> idle;
    for (int i = 0; i < 100; ++i) {
      const int fd = server.connect_socket();
      ASSERT_GE(fd, 0);
      ServerProcess::send_all(fd, "GET /OpenAd.php HTTP/1.1\r\nHost: x\r\n\r\n");
      ASSERT_EQ(body_of(read_one_answer(fd)), "0") << i;
      idle.push_back(fd);
    }
    const auto reply = ServerProcess::exchange_within(
        server.port(), ServerProcess::post("/CheckEm.php", "code=1234567"), 30s);
    EXPECT_EQ(body_of(reply), "1");
    const auto metrics = body_of(
        ServerProcess::exchange_within(admin_port, ServerProcess::get("/metrics", "t"), 30s));
    EXPECT_GT(sample(metrics, "homerig_connections_shed_total"), 0) << metrics;
    if (c.accept_errors) {
      EXPECT_GT(sample(metrics, "homerig_accept_errors_total"), 0) << metrics;
    } else {
      EXPECT_EQ(sample(metrics, "homerig_accept_errors_total"), 0) << metrics;
    }
    // The first connections were the ones closed.
    EXPECT_TRUE(ServerProcess::closed_by_server(idle.front(), 5s));
    for (int fd : idle) ::close(fd);
  }
}

}  // namespace
}  // namespace homerig
