#pragma once
// The ALSA library, which SDL loads for sound on Linux, prints its errors on the terminal: a
// machine without a sound card gets eight or nine "ALSA lib ..." lines at every start, before the
// game has said a word. SdlAudio routes them while it opens the device: the same library is
// loaded first and given an error handler, and SDL's own load of it finds that handler in place.

#include <string>

namespace homerig {

class DebugLog;

// From now on ALSA's messages go to `log` (dropped with a null log) instead of stderr, until
// stop_routing_alsa_messages(). Frame thread only; without ALSA on the machine (or outside Linux:
// the browser's sound is the page's) it does nothing.
void route_alsa_messages(DebugLog* log);
// Messages after this are dropped: ALSA may speak from SDL's audio thread, and the log belongs to
// the frame thread.
void stop_routing_alsa_messages();

}  // namespace homerig
