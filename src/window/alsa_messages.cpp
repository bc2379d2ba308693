#include "window/alsa_messages.h"

#include "platform/services.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

#include <dlfcn.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace homerig {

namespace {

// libasound's handler type and setter (alsa/error.h), looked up at run time: the game does not
// link ALSA, SDL loads it when it is there.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* fmt, ...);
using SetHandler = int (*)(ErrorHandler);

std::atomic<DebugLog*> g_log{nullptr};

void to_log(const char* /*file*/, int /*line*/, const char* /*function*/, int /*err*/,
            const char* fmt, ...) {
  DebugLog* log = g_log.load();
  if (!log || !fmt) return;
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  log->line(std::string("sound: ") + text);
}

}  // namespace

void route_alsa_messages(DebugLog* log) {
  // Kept loaded for the life of the process, so the handler stays the one SDL's library uses.
  static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (!set) return;
  g_log.store(log);
  set(&to_log);
}

void stop_routing_alsa_messages() { g_log.store(nullptr); }

}  // namespace homerig

#else

namespace homerig {

void route_alsa_messages(DebugLog*) {}
void stop_routing_alsa_messages() {}

}  // namespace homerig

#endif
