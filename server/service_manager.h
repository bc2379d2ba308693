#pragma once
// Tells systemd (or any manager that speaks its notify protocol) how the server is doing, for a
// unit of Type=notify or Type=notify-reload: ready once both listeners accept, reloading while a
// SIGHUP is handled, stopping once SIGTERM came. Without NOTIFY_SOCKET in the environment it does
// nothing. No library is needed: the protocol is one datagram per state on a Unix socket.

#include <string>
#include <string_view>

namespace homerig {

class ServiceManager {
 public:
  // Reads NOTIFY_SOCKET ("/path" or "@abstract name") from the environment.
  ServiceManager();

  void ready(std::string_view status);
  void reloading();
  void stopping();

 private:
  void send(const std::string& message);

  std::string socket_;  // empty: no manager listens
};

}  // namespace homerig
