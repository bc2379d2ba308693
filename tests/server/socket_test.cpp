// The real executable on 127.0.0.1 with raw requests.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "open_storage.h"
#include "server_process.h"

namespace homerig {
namespace {

// Starts the real server through ServerProcess and sends it raw bytes over loopback TCP, to check
// what needs a running process: HTTP parsing, kept-alive connections, commit order, shutdown,
// listening addresses, exit statuses and the admin listener. The constructor returns even when the
// server did not start, leaving the port at 0, so tests check the port or the socket first. To
// prove a write, a test opens the server's SQLite file itself, which must happen while the
// ServerProcess lives because its destructor deletes the directory.
TEST(SocketTest, AnswersRawRequestsAndRefusesBadOnes) {
  ServerProcess server;
  ASSERT_GT(server.port(), 0);
  const auto created = server.exchange(ServerProcess::post("/CheckEm.php", "code=1234567"));
  EXPECT_EQ(status_line(created), "HTTP/1.1 200 OK");
  EXPECT_EQ(body_of(created), "1");

  const auto get =
      server.exchange("GET /OpenAd.php HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(body_of(get), "0");

  // The body as a whole is over the size limit, which answers 413; a single field that is too long
  // answers 400.
  const std::string big(100000, 'a');
  const auto oversized =
      server.exchange(ServerProcess::post("/Get_Score.php", "code=1234567&score=" + big));
  EXPECT_EQ(status_line(oversized), "HTTP/1.1 413 Payload Too Large");

  const auto malformed =
      server.exchange(ServerProcess::post("/Get_Score.php", "code=1234567&score=%zz"));
  EXPECT_EQ(status_line(malformed), "HTTP/1.1 400 Bad Request");

  // There is no Connection: close here, and exchange() reads until the connection ends, so the
  // server must also hang up after a bad request line.
  const auto garbage = server.exchange("HELLO THERE\r\n\r\n");
  EXPECT_EQ(status_line(garbage), "HTTP/1.1 400 Bad Request");

  // The player was created by post()'s default install, so "x" is a stranger to this code.
  const auto other =
      server.exchange(ServerProcess::post("/Get_Score.php", "code=1234567&score=1", "x"));
  EXPECT_EQ(status_line(other), "HTTP/1.1 403 Forbidden");
}

TEST(SocketTest, KeepAliveCarriesSeveralRequests) {
  ServerProcess server;
  const int fd = server.connect_socket();
  ASSERT_GE(fd, 0);
  std::string first = ServerProcess::post("/CheckEm.php", "code=1234567");
  // 17 is the length of "Connection: close". Only the first request is changed: the second still
  // asks for the close that ends read_all().
  first.replace(first.find("Connection: close"), 17, "Connection: keep-alive");
  // Both requests go out together, so the second may already be waiting while the first is
  // handled.
  ServerProcess::send_all(fd, first + ServerProcess::post("/Check_inf.php", "code=1234567"));
  const auto replies = ServerProcess::read_all(fd);
  ::close(fd);
  // The first body, "1", must be followed directly by the second status line, which shows two
  // complete replies in order. Searching for "1HTTP" and adding 1 then cuts exactly at the second
  // reply.
  EXPECT_NE(replies.find("\r\n\r\n1HTTP/1.1 200 OK"), std::string::npos) << replies;
  EXPECT_EQ(body_of(replies.substr(replies.find("1HTTP") + 1)), "0");
}

// However a request arrives (whole, in pieces the server must wait for, byte by byte), on a new
// or a kept-alive connection, its answer comes once its write is committed: the file holds the
// value as soon as the answer is read.
TEST(SocketTest, AnAnswerComesAfterItsWriteWhateverPiecesTheRequestCameIn) {
  ServerProcess server;
  ASSERT_EQ(body_of(server.exchange(ServerProcess::post("/CheckEm.php", "code=1234567"))), "1");
  std::string error;
  // A separate connection to the database file sees only what the server has committed.
  // stored_score opens a new transaction at each call, so it reads the latest commit.
  auto storage = open_storage("sqlite:" + server.db_path(), error);
  ASSERT_NE(storage, nullptr) << error;
  const auto stored_score = [&] {
    std::optional<std::string> score;
    storage->transact(TxMode::Read, [&](StorageTx& tx) {
      score = tx.mirror(1234567, "best_score");
      return true;
    });
    return score;
  };
  struct Case {
    const char* what;
    std::size_t piece;  // bytes sent at a time, with a pause between; 0: all at once
    bool keep_alive;
  };
  // Shared by the last two cases, so the final one runs on a connection that has already carried a
  // request.
  const int kept = server.connect_socket();
  ASSERT_GE(kept, 0);
  int score = 100;
  for (const Case& c :
       {Case{"whole", 0, false}, Case{"in pieces", 40, false}, Case{"byte by byte", 1, false},
        Case{"whole, kept alive", 0, true}, Case{"in pieces, kept alive", 40, true}}) {
    SCOPED_TRACE(c.what);
    // Each case stores a new score, 101 to 105, so a value left by the case before cannot pass for
    // this one.
    std::string request =
        ServerProcess::post("/Get_Score.php", "code=1234567&score=" + std::to_string(++score));
    if (c.keep_alive)
      request.replace(request.find("Connection: close"), 17, "Connection: keep-alive");
    const int fd = c.keep_alive ? kept : server.connect_socket();
    ASSERT_GE(fd, 0);
    const std::size_t step = c.piece == 0 ? request.size() : c.piece;
    for (std::size_t at = 0; at < request.size(); at += step) {
      ServerProcess::send_all(fd, request.substr(at, step));
      if (c.piece != 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::string answer;
    char byte;
    // Stops at the blank line and the body "1" instead of waiting for a close, which a kept-alive
    // connection does not give. It also leaves nothing of this answer for the next case to read.
    while (answer.find("\r\n\r\n1") == std::string::npos && ::recv(fd, &byte, 1, 0) == 1) {
      answer += byte;
    }
    EXPECT_EQ(status_line(answer), "HTTP/1.1 200 OK");
    EXPECT_EQ(stored_score(), std::to_string(score));
    if (!c.keep_alive) ::close(fd);
  }
  ::close(kept);
}

// SIGTERM while a request is half sent: the server stops accepting, finishes that request,
// commits it and exits 0.
TEST(SocketTest, TerminateFinishesTheRequestInFlight) {
  ServerProcess server;
  ASSERT_EQ(body_of(server.exchange(ServerProcess::post("/CheckEm.php", "code=1234567"))), "1");
  // Sends nothing: the kernel holds it back from the server until its first bytes arrive.
  const int idle = server.connect_socket();
  const int busy = server.connect_socket();
  ASSERT_GE(busy, 0);
  const std::string request = ServerProcess::post("/Get_Score.php", "code=1234567&score=4242");
  // Leaves out the last five bytes, "=4242". The headers are complete and promise 23 bytes of
  // body, of which the server has 18, so it must wait for the rest.
  const auto half = request.size() - 5;
  ServerProcess::send_all(busy, request.substr(0, half));
  // The half is in the server's hands before the signal: a connection that has sent nothing the
  // server read is idle, and shutdown may close it.
  ASSERT_TRUE(ServerProcess::eventually([&] { return ServerProcess::read_by_server(busy); },
                                        std::chrono::seconds(10)));
  server.terminate();
  // No longer accepting, soon.
  EXPECT_TRUE(ServerProcess::eventually(
      [&] {
        // A refused connect shows that the listening socket is gone. The rest of the request is
        // sent only after that, so it is finished by a server already shutting down.
        const int fd = server.connect_socket();
        if (fd >= 0) ::close(fd);
        return fd < 0;
      },
      std::chrono::seconds(10)));
  ServerProcess::send_all(busy, request.substr(half));
  const auto reply = ServerProcess::read_all(busy);
  ::close(busy);
  EXPECT_EQ(status_line(reply), "HTTP/1.1 200 OK");
  // Zero means an orderly exit; death by the signal itself would give 128 + 15 = 143.
  EXPECT_EQ(server.wait_exit(std::chrono::seconds(5)), 0);
  // What it sends after the stop is refused, not taken and lost.
  ServerProcess::send_all(idle, request);
  EXPECT_TRUE(ServerProcess::closed_by_server(idle, std::chrono::seconds(5)));
  ::close(idle);

  // Opened after the process has ended, so the score can only come from what it left in the file.
  std::string error;
  auto storage = open_storage("sqlite:" + server.db_path(), error);
  ASSERT_NE(storage, nullptr) << error;
  std::optional<std::string> score;
  storage->transact(TxMode::Read, [&](StorageTx& tx) {
    score = tx.mirror(1234567, "best_score");
    return true;
  });
  EXPECT_EQ(score, "4242");
}

// A host name and IPv6 literals listen too; the line names what was bound, IPv6 in brackets.
TEST(SocketTest, ListensOnHostNamesAndIpv6Addresses) {
  ServerProcess by_name({"--listen", "localhost:0"});
  ASSERT_GT(by_name.port(), 0) << by_name.first_line() << by_name.log();
  // localhost may resolve to either family, so both are accepted. The exchange below runs only for
  // IPv4 because connect_to() makes IPv4 sockets.
  const bool v6 = by_name.first_line().starts_with("listening on [::1]:");
  EXPECT_TRUE(v6 || by_name.first_line().starts_with("listening on 127.0.0.1:"))
      << by_name.first_line();
  if (!v6) {
    EXPECT_EQ(body_of(by_name.exchange(ServerProcess::post("/CheckEm.php", "code=1234567"))), "1");
  }

  const int probe = ::socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 loopback{};
  loopback.sin6_family = AF_INET6;
  loopback.sin6_addr = in6addr_loopback;
  // Port 0 lets the kernel choose, so the bind fails for lack of the address and not because a
  // port is taken.
  const bool has_v6 =
      probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback) == 0;
  if (probe >= 0) ::close(probe);
  if (!has_v6) GTEST_SKIP() << "this machine has no IPv6 loopback";
  ServerProcess server({"--listen", "[::1]:0"});
  ASSERT_GT(server.port(), 0) << server.first_line() << server.log();
  EXPECT_TRUE(server.first_line().starts_with("listening on [::1]:")) << server.first_line();
  // connect_socket() is IPv4 only, so the test makes its own socket and reuses the probe's address
  // with the server's port filled in.
  const int fd = ::socket(AF_INET6, SOCK_STREAM, 0);
  loopback.sin6_port = htons(static_cast<std::uint16_t>(server.port()));
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&loopback), sizeof loopback), 0);
  ServerProcess::send_all(fd, ServerProcess::post("/CheckEm.php", "code=1234567"));
  EXPECT_EQ(body_of(ServerProcess::read_all(fd)), "1");
  ::close(fd);
}

TEST(SocketTest, RefusesToStartWithoutAUsableDatabase) {
  // The server exits without printing its line, so the constructor reads end of file and the port
  // stays 0. The exit status tells the causes apart: 1 for the database, 2 for an admin listener
  // without a token.
  ServerProcess postgres({}, "postgresql://localhost/homerig");
  EXPECT_EQ(postgres.port(), 0);
  EXPECT_EQ(postgres.wait_exit(std::chrono::seconds(5)), 1);
  ServerProcess admin_without_token({"--admin-listen", "127.0.0.1:0"});
  EXPECT_EQ(admin_without_token.port(), 0);
  EXPECT_EQ(admin_without_token.wait_exit(std::chrono::seconds(5)), 2);
}

TEST(SocketTest, AdminListenerNeedsItsToken) {
  ::setenv("HOMERIG_SERVER_ADMIN_TOKEN", "s3cret", 1);
  // The child inherits the token at the fork. The constructor returns after the server's first
  // line, so the variable can then be removed and later tests start without it.
  ServerProcess server({"--admin-listen", "127.0.0.1:0"});
  ::unsetenv("HOMERIG_SERVER_ADMIN_TOKEN");
  ASSERT_GT(server.port(), 0);
  // Reads the next line of the server's output and uses it up, so it can be called only once.
  const int admin_port = server.second_line_port();
  ASSERT_GT(admin_port, 0);
  EXPECT_EQ(body_of(server.exchange(ServerProcess::post("/CheckEm.php", "code=1234567"))), "1");
  // `auth` is a whole header line with its own line ending, or empty for no header at all.
  const auto get = [&](const std::string& path, const std::string& auth) {
    return server.exchange_on(admin_port, "GET " + path + " HTTP/1.1\r\nHost: x\r\n" + auth +
                                              "Connection: close\r\n\r\n");
  };
  EXPECT_EQ(status_line(get("/metrics", "")), "HTTP/1.1 401 Unauthorized");
  EXPECT_EQ(status_line(get("/healthz", "Authorization: Bearer wrong\r\n")),
            "HTTP/1.1 401 Unauthorized");
  EXPECT_EQ(body_of(get("/healthz", "Authorization: Bearer s3cret\r\n")), "ok\n");
  EXPECT_NE(body_of(get("/metrics", "Authorization: Bearer s3cret\r\n"))
                .find("homerig_requests_total{path=\"/CheckEm.php\",status=\"200\"} 1"),
            std::string::npos);
  // The verb and its arguments are repeated `arg` fields in order: ban, the code, the value. The
  // game port then answers 3 for that code, so the change reaches players without a restart.
  const std::string body = "arg=ban&arg=1234567&arg=3";
  const auto action =
      server.exchange_on(admin_port,
                         "POST /admin HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer s3cret\r\n"
                         "Connection: close\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body);
  EXPECT_EQ(status_line(action), "HTTP/1.1 200 OK");
  EXPECT_EQ(body_of(server.exchange(ServerProcess::post("/Users/Ban.php", "code=1234567"))), "3");
}

}  // namespace
}  // namespace homerig
