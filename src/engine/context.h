#pragma once
// The narrow set of services a component reaches. Everything is owned elsewhere (by the game host)
// and outlives every component.

#include <functional>

namespace homerig {

class PrefStore;
class Clock;
class Locale;
class Random;
class DebugLog;
class GameSettings;
class ServerLink;
class Animator;
class Audio;
class Browser;
class Timers;
class AdNetworks;
class Physics;

// Screen changes a component may ask for. The change happens at the end of the current frame or
// step, after every component of the frame has run; the last request of a frame wins.
class ScreenControl {
 public:
  virtual ~ScreenControl() = default;
  virtual void request_open(int index) = 0;
  // Index of the open screen, or -1 when none is open.
  virtual int current_index() const = 0;
  // Whether the player is busy on the open screen (it holds a component whose type says so, a
  // game being played): what would come up by itself over it, an interstitial, waits.
  virtual bool busy() const { return false; }
};

struct Context {
  PrefStore* store = nullptr;
  const Clock* clock = nullptr;
  const Locale* locale = nullptr;
  Random* rng = nullptr;
  DebugLog* log = nullptr;
  const GameSettings* settings = nullptr;
  ServerLink* server = nullptr;
  ScreenControl* screens = nullptr;
  Animator* animator = nullptr;
  Audio* audio = nullptr;
  Browser* browser = nullptr;
  Timers* timers = nullptr;
  AdNetworks* ads = nullptr;
  Physics* physics = nullptr;
};

// Stops the program when a service other than `screens` (which the runtime sets) is missing: a
// host that forgot one would otherwise fail at the first component that reaches for it.
void require_services(const Context& context);

}  // namespace homerig
