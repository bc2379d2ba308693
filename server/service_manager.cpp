/*
 * Sends one state text as a single datagram to the socket named in the environment, and hands each
 * failure back as text instead of throwing.
 */
#include "service_manager.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace homerig {

std::optional<std::string> notify_service_manager(std::string_view state) {
  const char* path = std::getenv("NOTIFY_SOCKET");
  if (path == nullptr || *path == '\0') return std::nullopt;
  const std::string_view name = path;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // A name that fills sun_path is refused too, since a path needs one more byte for its NUL.
  if (name.size() >= sizeof address.sun_path || (name[0] != '/' && name[0] != '@'))
    return "NOTIFY_SOCKET " + std::string(name) + ": not a socket path";
  std::memcpy(address.sun_path, name.data(), name.size());
  if (name[0] == '@') address.sun_path[0] = '\0';  // abstract: no file, no terminating NUL
  // "/run/n" counts 6 bytes and its NUL, "@n" just 2: a NUL counted there would become part of the
  // abstract name.
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() +
                                             (name[0] == '@' ? 0 : 1));

  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return "NOTIFY_SOCKET: " + std::string(std::strerror(errno));
  const auto sent = ::sendto(fd, state.data(), state.size(), MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&address), length);
  // Saved first, because close may overwrite errno.
  const int error = errno;
  ::close(fd);
  if (sent != static_cast<ssize_t>(state.size()))
    return "NOTIFY_SOCKET " + std::string(name) + ": " + std::strerror(error);
  return std::nullopt;
}

}  // namespace homerig
