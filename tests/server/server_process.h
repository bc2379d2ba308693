#pragma once
// The real homerig-server on a loopback port with a temporary database, and raw HTTP to it.

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace homerig {

class ServerProcess {
 public:
  // The exit status and the output (stdout and stderr) of one command line of the executable,
  // run to its end: `arguments` go to the shell after the executable's path, and `before` (shell
  // commands ending in ';', such as "ulimit -f 8;") ahead of it.
  static std::pair<int, std::string> run(const std::string& arguments,
                                         const std::string& before = "") {
    const std::string command =
        before + std::string(HOMERIG_SERVER_EXECUTABLE) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string output;
    char buffer[512];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    const int status = pipe == nullptr ? -1 : ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }

  // db replaces the temporary SQLite file when given (the temporary one is made with --init);
  // extra arguments go after the standard ones (a --listen of theirs replaces 127.0.0.1:0);
  // in_child runs in the child just before it becomes the server (limits, environment, user).
  explicit ServerProcess(std::vector<std::string> extra = {}, const std::string& db = "",
                         const std::function<void()>& in_child = {}) {
    dir_ =
        std::filesystem::temp_directory_path() /
        ("homerig-server-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::create_directories(dir_);
    int out[2];
    if (::pipe(out) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(out[1], STDOUT_FILENO);
      if (FILE* log = std::fopen((dir_ / "stderr.log").c_str(), "w"))
        ::dup2(::fileno(log), STDERR_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      if (in_child) in_child();
      std::vector<std::string> args = {HOMERIG_SERVER_EXECUTABLE, "serve", "--db",
                                       db.empty() ? "sqlite:" + db_path() : db};
      if (db.empty()) args.push_back("--init");
      if (std::find(extra.begin(), extra.end(), "--listen") == extra.end()) {
        args.insert(args.end(), {"--listen", "127.0.0.1:0"});
      }
      args.insert(args.end(), extra.begin(), extra.end());
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    // The first line names the port.
    std::string line;
    char c;
    while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    stdout_fd_ = out[0];
    first_line_ = line;
    const auto colon = line.rfind(':');
    if (line.starts_with("listening on ") && colon != std::string::npos) {
      port_ = std::stoi(line.substr(colon + 1));
    }
  }

  ~ServerProcess() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (stdout_fd_ >= 0) ::close(stdout_fd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  int port() const { return port_; }
  // What the server printed first ("listening on HOST:PORT" when it started).
  const std::string& first_line() const { return first_line_; }
  pid_t pid() const { return pid_; }
  std::filesystem::path dir() const { return dir_; }
  // What the server wrote to stderr so far.
  std::string log() const {
    std::ifstream in(dir_ / "stderr.log");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // The port of the "admin listening on 127.0.0.1:PORT" line that follows the first.
  int second_line_port() {
    std::string line;
    char c;
    while (::read(stdout_fd_, &c, 1) == 1 && c != '\n') line += c;
    const auto colon = line.rfind(':');
    return colon == std::string::npos ? 0 : std::stoi(line.substr(colon + 1));
  }
  std::string db_path() const { return (dir_ / "server.db").string(); }

  void terminate() { ::kill(pid_, SIGTERM); }

  // Exit status, or -1 when the process did not end within the time.
  int wait_exit(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  // A connected socket, or -1.
  int connect_socket() const { return connect_to(port_); }
  static int connect_to(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  }

  static void send_all(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const auto n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  // Everything the server sends until it closes the connection.
  static std::string read_all(int fd) {
    std::string data;
    char buffer[4096];
    while (true) {
      const auto n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      data.append(buffer, static_cast<std::size_t>(n));
    }
    return data;
  }

  // Later receives on fd give up after this long instead of waiting for good.
  static void set_receive_timeout(int fd, std::chrono::seconds limit) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(limit.count());
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }

  // True when the server closes fd within the time (whatever it sends first), false when the
  // connection is still open then.
  static bool closed_by_server(int fd, std::chrono::seconds limit) {
    set_receive_timeout(fd, limit);
    char buffer[4096];
    while (true) {
      const auto n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n == 0) return true;
      if (n < 0) return errno == ECONNRESET;
    }
  }

  // Whether the server has read everything this client sent on `fd` to it: the server's end of
  // the connection has no bytes waiting (/proc/net/tcp's rx_queue on loopback).
  static bool read_by_server(int fd) {
    sockaddr_in mine{};
    socklen_t size = sizeof mine;
    sockaddr_in peer{};
    socklen_t peer_size = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&mine), &size) != 0 ||
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0) {
      return false;
    }
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
      unsigned local_port = 0, remote_port = 0, tx = 0, rx = 0;
      // "  0: 0100007F:1F90 0100007F:D431 01 00000000:00000000 ..."
      if (std::sscanf(line.c_str(), " %*d: %*8x:%x %*8x:%x %*x %x:%x", &local_port, &remote_port,
                      &tx, &rx) != 4) {
        continue;
      }
      if (local_port == ntohs(peer.sin_port) && remote_port == ntohs(mine.sin_port)) return rx == 0;
    }
    return false;
  }

  // Whether `condition` holds within the time, asked every few milliseconds.
  template <typename F>
  static bool eventually(F&& condition, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
      if (std::chrono::steady_clock::now() >= until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // One request on a fresh connection that the server is asked to close after answering; empty
  // when no answer came within the time.
  static std::string exchange_within(int port, const std::string& raw, std::chrono::seconds limit) {
    const int fd = connect_to(port);
    if (fd < 0) return {};
    set_receive_timeout(fd, limit);
    send_all(fd, raw);
    auto reply = read_all(fd);
    ::close(fd);
    return reply;
  }

  // One request on a fresh connection that the server is asked to close after answering.
  std::string exchange(const std::string& raw) const { return exchange_on(port_, raw); }
  static std::string exchange_on(int port, const std::string& raw) {
    const int fd = connect_to(port);
    if (fd < 0) return {};
    send_all(fd, raw);
    auto reply = read_all(fd);
    ::close(fd);
    return reply;
  }

  // A GET that the server is asked to close after answering; with a token, the admin listener's
  // Authorization header.
  static std::string get(const std::string& path, const std::string& token = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: x\r\n" +
           (token.empty() ? "" : "Authorization: Bearer " + token + "\r\n") +
           "Connection: close\r\n\r\n";
  }

  static std::string post(const std::string& path, const std::string& body,
                          const std::string& install = "socket-test") {
    return "POST " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
           "Content-Type: application/x-www-form-urlencoded\r\nX-Homerig-Install: " +
           install + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  }

 private:
  static int& counter() {
    static int n = 0;
    return n;
  }

  std::filesystem::path dir_;
  std::string first_line_;
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int port_ = 0;
  bool waited_ = false;
};

// The status line of a raw HTTP reply ("HTTP/1.1 200 OK").
inline std::string status_line(const std::string& reply) {
  return reply.substr(0, reply.find("\r\n"));
}
// The body of a raw HTTP reply; empty when the headers never ended.
inline std::string body_of(const std::string& reply) {
  const auto cut = reply.find("\r\n\r\n");
  return cut == std::string::npos ? "" : reply.substr(cut + 4);
}

}  // namespace homerig
