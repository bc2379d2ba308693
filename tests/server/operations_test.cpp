// The real executable as an operator runs it: its log, SIGHUP, its version and its usage errors.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "notify_socket.h"
#include "server_process.h"
#include "storage_backends.h"

namespace homerig {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened reads as "", the same as an empty one, so wait_for can poll a log
// that does not exist yet.
std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Opening truncates, so each call replaces the whole file. The temporary stream closes at the end
// of the statement, which puts the text in place before a caller sends SIGHUP.
void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
}

// Waits until the file holds `text` `times` times or more; false when it never does.
bool wait_for(const std::filesystem::path& path, const std::string& text, int times = 1) {
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < until) {
    // Opened again by path on each round, so after a rename this follows the new file at that
    // path, not the one moved away.
    const auto content = read_file(path);
    int found = 0;
    for (auto at = content.find(text); at != std::string::npos; at = content.find(text, at + 1)) {
      ++found;
    }
    // The count runs from the start of the file, so earlier matches are included: to see a second
    // "reloaded" line in the same log, a caller passes 2, not 1.
    if (found >= times) return true;
    std::this_thread::sleep_for(20ms);
  }
  return false;
}

int count_of(const std::string& text, const std::string& what) {
  int found = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
  return found;
}

// regex_match must cover the whole line, so a blank line or a stray prefix fails. An empty log
// passes without a single check, so callers first establish that something was logged.
void expect_every_line_stamped(const std::string& log) {
  const std::regex stamped(
      R"(time=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z level=(info|warning|error) \S.*)");
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line)) EXPECT_TRUE(std::regex_match(line, stamped)) << line;
}

// Returns the raw reply, headers included, or "" when there was no connection or no data. The 20s
// bounds each receive, not the whole exchange.
std::string check_em(int port) {
  return ServerProcess::exchange_within(port, ServerProcess::post("/CheckEm.php", "code=1234567"),
                                        20s);
}

TEST(OperationsTest, SighupReopensTheLogAndTakesTheSettingsThatReload) {
  TempDir dir;
  const auto config = dir.path() / "server.conf";
  const auto log = dir.path() / "server.log";
  write_file(config, "log_file = " + log.string() + "\n");
  ServerProcess server({"--config", config.string()});
  ASSERT_GT(server.port(), 0) << server.log();
  ASSERT_NE(check_em(server.port()), "");
  // The request's line has to be in the file before the rename, since the count of 1 in
  // server.log.1 below depends on it.
  ASSERT_TRUE(wait_for(log, "path=/CheckEm.php status=200"));

  // logrotate moves the file away, then signals.
  std::filesystem::rename(log, dir.path() / "server.log.1");
  ::kill(server.pid(), SIGHUP);
  // Finding the line at the old path shows that a new file was opened there, so the next request
  // is sent only after the switch.
  ASSERT_TRUE(wait_for(log, "msg=\"reloaded\""));
  ASSERT_NE(check_em(server.port()), "");
  ASSERT_TRUE(wait_for(log, "path=/CheckEm.php status=200"));
  EXPECT_EQ(count_of(read_file(dir.path() / "server.log.1"), "path=/CheckEm.php"), 1);

  // A setting that reloads takes effect; one that needs a start is named and waits.
  write_file(config, "log_file = " + log.string() + "\nlog_requests = 0\nthreads = 3\n");
  ::kill(server.pid(), SIGHUP);
  // The line from the first reload is still in this file, hence 2.
  ASSERT_TRUE(wait_for(log, "msg=\"reloaded\"", 2));
  ASSERT_TRUE(wait_for(log, "settings=\"threads\""));
  EXPECT_NE(read_file(log).find("changed=\"log_requests\""), std::string::npos) << read_file(log);
  ASSERT_NE(check_em(server.port()), "");  // logged before it is answered, if at all
  // The 1 is the request made after the first reload; with log_requests at 0 the latest one adds
  // nothing.
  EXPECT_EQ(count_of(read_file(log), "path=/CheckEm.php"), 1);

  // A file with a mistake changes nothing, and the server goes on.
  write_file(config, "log_file = " + log.string() + "\nlog_requests = yes\n");
  ::kill(server.pid(), SIGHUP);
  ASSERT_TRUE(wait_for(log, "no setting changed"));
  EXPECT_NE(check_em(server.port()), "");
  // Still 1 after another answered request: log_requests kept its 0, where a fall back to logging
  // would give 2.
  EXPECT_EQ(count_of(read_file(log), "path=/CheckEm.php"), 1);

  server.terminate();
  EXPECT_EQ(server.wait_exit(10s), 0);
  expect_every_line_stamped(read_file(dir.path() / "server.log.1"));
  expect_every_line_stamped(read_file(log));
  EXPECT_NE(read_file(log).find("msg=\"stopped\""), std::string::npos);
}

TEST(OperationsTest, EveryLineOnStderrIsStamped) {
  ServerProcess server;
  ASSERT_GT(server.port(), 0);
  ASSERT_NE(check_em(server.port()), "");
  // Not a valid HTTP request line, yet it must get some reply; whatever it causes to be logged
  // goes through the same stamp check.
  ASSERT_NE(ServerProcess::exchange_within(server.port(), "HELLO\r\n\r\n", 20s), "");
  server.terminate();
  EXPECT_EQ(server.wait_exit(10s), 0);
  // Read once after the exit, when nothing more can be written, so no polling is needed.
  const auto log = server.log();
  EXPECT_NE(log.find("level=info method=POST path=/CheckEm.php status=200"), std::string::npos)
      << log;
  expect_every_line_stamped(log);
}

// Every X-Forwarded-For header of a request counts, in order, the last one nearest.
TEST(OperationsTest, BehindATrustedBalancerTheLogNamesTheClient) {
  ServerProcess server({}, "", [] { ::setenv("HOMERIG_SERVER_TRUSTED_PROXIES", "127.0.0.1", 1); });
  ASSERT_GT(server.port(), 0) << server.log();
  std::string request = ServerProcess::post("/CheckEm.php", "code=1234567");
  // Just past the first CRLF is the start of the headers, right after the request line.
  request.insert(request.find("\r\n") + 2,
                 "X-Forwarded-For: 6.6.6.6\r\nx-forwarded-for: 198.51.100.7\r\n");
  ASSERT_NE(ServerProcess::exchange_within(server.port(), request, 20s), "");
  server.terminate();
  EXPECT_EQ(server.wait_exit(10s), 0);
  EXPECT_NE(server.log().find("path=/CheckEm.php status=200 ms="), std::string::npos);
  // The newline in the pattern requires the address to end the line, so a longer value that merely
  // begins with it does not match.
  EXPECT_NE(server.log().find("peer=198.51.100.7\n"), std::string::npos) << server.log();
}

// The states a unit of Type=notify-reload waits for, on the socket systemd would listen on.
TEST(OperationsTest, TellsTheServiceManagerReadyReloadingAndStopping) {
  TempDir dir;
  const auto path = (dir.path() / "notify").string();
  // Bound before the server starts, so a notice sent during startup queues here until next() reads
  // it. Declared before the server, it also outlives it.
  NotifySocket manager(path, std::chrono::milliseconds(20s));
  ASSERT_TRUE(manager.bound()) << path;
  // announce() runs in the child's copy of manager, so the parent's environment and its announced_
  // flag stay untouched.
  ServerProcess server({}, "", [&manager] { manager.announce(); });
  ASSERT_GT(server.port(), 0);
  const std::string ready = manager.next();
  EXPECT_TRUE(
      ready.starts_with("READY=1\nSTATUS=listening on 127.0.0.1:" + std::to_string(server.port()) +
                        "\nMAINPID=" + std::to_string(server.pid())))
      << ready;
  ::kill(server.pid(), SIGHUP);
  // Datagrams arrive in the order sent, one per next(), so these reads also check that RELOADING
  // comes before the second READY.
  EXPECT_TRUE(manager.next().starts_with("RELOADING=1\nMONOTONIC_USEC="));
  EXPECT_TRUE(manager.next().starts_with("READY=1\n"));
  server.terminate();
  EXPECT_EQ(manager.next(), "STOPPING=1");
  EXPECT_EQ(server.wait_exit(10s), 0);
}

// One answer off a kept-alive connection: its head, then as many bytes as it says.
std::string read_one_answer(int fd) {
  std::string data;
  char buffer[1024];
  for (;;) {
    const auto head_end = data.find("\r\n\r\n");
    if (head_end != std::string::npos) {
      const auto length_at = data.find("Content-Length: ");
      const std::size_t length = length_at < head_end ? std::stoul(data.substr(length_at + 16)) : 0;
      if (data.size() >= head_end + 4 + length) return data;
    }
    const auto n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return data;
    data.append(buffer, static_cast<std::size_t>(n));
  }
}

// SIGTERM with a drain: the balancer's probe says 503 at once while the players' requests are
// still answered, each closing its connection; a second signal ends the drain, and the server
// stops as it would have at the drain's end.
TEST(OperationsTest, ADrainAnswersEverythingButTheReadinessProbeThenStops) {
  ServerProcess server({}, "", [] { ::setenv("HOMERIG_SERVER_DRAIN_SECONDS", "600", 1); });
  ASSERT_GT(server.port(), 0) << server.log();
  EXPECT_EQ(
      body_of(ServerProcess::exchange_within(server.port(), ServerProcess::get("/readyz"), 20s)),
      "ready\n");
  // A kept-alive connection of the balancer's, from before the signal.
  const auto keeping = [](std::string request) {
    request.replace(request.find("Connection: close"), 17, "Connection: keep-alive");
    return request;
  };
  const int kept = server.connect_socket();
  ASSERT_GE(kept, 0);
  ServerProcess::send_all(kept, keeping(ServerProcess::post("/CheckEm.php", "code=1234567")));
  const std::string first = read_one_answer(kept);
  EXPECT_EQ(body_of(first), "1") << first;
  EXPECT_EQ(first.find("Connection: close"), std::string::npos) << first;
  server.terminate();
  std::string ready;
  ASSERT_TRUE(ServerProcess::eventually(
      [&] {
        ready = ServerProcess::exchange_within(server.port(), ServerProcess::get("/readyz"), 20s);
        return status_line(ready) == "HTTP/1.1 503 Service Unavailable";
      },
      10s));
  EXPECT_EQ(body_of(ready), "draining\n");
  // Still answered, on the kept connection and on new ones, each closing after its answer.
  ServerProcess::send_all(kept, keeping(ServerProcess::post("/Check_inf.php", "code=1234567")));
  const std::string on_kept = ServerProcess::read_all(kept);  // to the end: the server closes
  ::close(kept);
  const std::string on_new = ServerProcess::exchange_within(
      server.port(), keeping(ServerProcess::post("/Check_inf.php", "code=1234567")), 20s);
  for (const std::string& answered : {on_kept, on_new}) {
    EXPECT_EQ(status_line(answered), "HTTP/1.1 200 OK") << answered;
    EXPECT_NE(answered.find("Connection: close"), std::string::npos) << answered;
    EXPECT_EQ(body_of(answered), "0");
  }
  EXPECT_EQ(server.wait_exit(500ms), -1) << "stopped before its drain was over";

  ::kill(server.pid(), SIGTERM);
  EXPECT_EQ(server.wait_exit(10s), 0);
  const auto log = server.log();
  EXPECT_NE(log.find("msg=\"draining\" seconds=600"), std::string::npos) << log;
  EXPECT_LT(log.find("msg=\"draining\""), log.find("msg=\"stopping\""));
  EXPECT_NE(log.find("msg=\"stopped\""), std::string::npos);
}

TEST(OperationsTest, ADrainEndsByItself) {
  ServerProcess server({}, "", [] { ::setenv("HOMERIG_SERVER_DRAIN_SECONDS", "1", 1); });
  ASSERT_GT(server.port(), 0) << server.log();
  server.terminate();
  EXPECT_EQ(server.wait_exit(10s), 0);
  EXPECT_NE(server.log().find("msg=\"stopped\""), std::string::npos) << server.log();
}

TEST(OperationsTest, VersionAndUsageErrors) {
  // run() merges stderr into the output, so this exact match also rules out any extra message.
  EXPECT_EQ(ServerProcess::run("--version"),
            std::make_pair(0, std::string("homerig-server " HOMERIG_VERSION "\n")));
  EXPECT_EQ(ServerProcess::run("--help").first, 0);
  struct Case {
    const char* arguments;
    const char* why;
  };
  for (const Case& c : {Case{"--no-such-option", "an unknown option"},
                        Case{"serve --listen", "an option without its value"},
                        Case{"serve extra", "a word serve does not take"},
                        Case{"admin --db sqlite::memory:", "admin without a verb"},
                        Case{"nonsense", "an unknown subcommand"}}) {
    // run() gives -1 when the shell did not exit normally, and a shell that cannot find the
    // executable exits with 127, so neither passes for a usage error.
    EXPECT_EQ(ServerProcess::run(c.arguments).first, 2) << c.why << ": " << c.arguments;
  }
}

}  // namespace
}  // namespace homerig
