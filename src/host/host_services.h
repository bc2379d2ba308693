#pragma once
// What a host (the window, script mode, a test, a fuzz target, a benchmark) hands to the game: the
// platform services that outlive every session.

#include "engine/context.h"
#include "platform/http.h"

namespace homerig {

struct HostServices {
  // Every service of the context but those a session owns (store, server link, waits, screens),
  // which a session fills in itself.
  Context context;
  // Polled at the start of every frame; the server link sends through it.
  HttpClient* http = nullptr;
};

}  // namespace homerig
