#include "platform/os/xdg_browser.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace homerig {

bool is_web_address(std::string_view address) {
  if (address.find_first_of(" \t\r\n") != std::string_view::npos) return false;
  return address.starts_with("https://") || address.starts_with("http://");
}

void XdgBrowser::open(std::string_view address) {
  if (!is_web_address(address)) return;
  const std::string arg(address);
  // Everything exec needs is prepared before fork: the child only calls async-signal-safe
  // functions. A grandchild runs xdg-open so no zombie is left behind and we never block on it.
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(arg.c_str()), nullptr};
  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execvp(program, argv);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace homerig
