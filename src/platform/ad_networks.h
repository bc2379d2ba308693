#pragma once
// The two ad networks the game shows interstitials and rewarded videos from, as the game calls
// them. Which implementation stands behind them is the host's choice: script mode answers only
// what the script says, the window plays overlays on timers (src/platform/sim_ads/).
//
// Every handler and listener runs on the frame thread, in the delivery step at the start of a
// frame (Runtime::frame), never inside the call that caused it. Each is given together with an
// `alive` token: once the token has expired (the component that gave it has died) it is not called.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace homerig {

// --- the first network: interstitial objects and one rewarded-video object ----------------------

struct FirstInterstitialHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void()> leaving_application;
};

struct FirstRewardedHandlers {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failed_to_load;
  std::function<void()> opening;
  std::function<void()> started;
  // Once per video played to its end, before its `closed`.
  std::function<void()> rewarded;
  // After the video has gone from the screen.
  std::function<void()> closed;
  std::function<void()> leaving_application;
};

// An ad request as the game builds it. It carries nothing the networks read, but the game keeps
// the one it built and loads again with it, as the network's own code expects.
struct FirstAdRequest {};

// An interstitial object of the first network; ids are never reused within a run.
struct InterstitialId {
  std::uint32_t value = 0;
  bool operator==(const InterstitialId&) const = default;
};

class FirstAdNetwork {
 public:
  virtual ~FirstAdNetwork() = default;
  virtual void initialize(std::string_view app_id) = 0;
  // A new interstitial object for the unit; the network owns it for the rest of the run.
  virtual InterstitialId create_interstitial(std::string_view unit_id) = 0;
  // Adds one more set of handlers; every event goes to every set, in the order attached.
  virtual void attach(InterstitialId ad, FirstInterstitialHandlers handlers,
                      std::weak_ptr<void> alive) = 0;
  virtual void load(InterstitialId ad, const FirstAdRequest& request) = 0;
  // From its `loaded` until it is shown or a later load of it fails.
  virtual bool is_loaded(InterstitialId ad) const = 0;
  // Shows it when it is loaded; otherwise nothing happens at all.
  virtual void show(InterstitialId ad) = 0;

  // The network's single rewarded-video object, the same for every caller.
  virtual void attach_rewarded(FirstRewardedHandlers handlers, std::weak_ptr<void> alive) = 0;
  virtual void load_rewarded(const FirstAdRequest& request, std::string_view unit_id) = 0;
  virtual bool rewarded_loaded() const = 0;
  virtual void show_rewarded() = 0;
};

// --- the second network: placements loaded and shown by name ------------------------------------

enum class ShowCompletion { Skipped, Completed, Unknown };

// `kind` is the error kind's name as the game logs it ("NO_FILL", "NOT_LOADED").
struct AdError {
  std::string kind;
  std::string message;
};

struct SecondInitListener {
  std::function<void()> completed;
  std::function<void(const AdError& error)> failed;
};

struct SecondLoadListener {
  std::function<void(const std::string& placement)> loaded;
  std::function<void(const std::string& placement, const AdError& error)> failed;
};

struct SecondShowListener {
  std::function<void(const std::string& placement, const AdError& error)> failed;
  std::function<void(const std::string& placement)> started;
  std::function<void(const std::string& placement)> clicked;
  std::function<void(const std::string& placement, ShowCompletion completion)> completed;
};

// Works without initialize(): a screen may load and show placements before (or without) it.
class SecondAdNetwork {
 public:
  virtual ~SecondAdNetwork() = default;
  virtual void initialize(std::string_view game_id, bool test_mode, bool per_placement,
                          SecondInitListener listener, std::weak_ptr<void> alive) = 0;
  // The listener hears this load's outcome.
  virtual void load(std::string_view placement, SecondLoadListener listener,
                    std::weak_ptr<void> alive) = 0;
  // Shows the placement when it is loaded (it is then no longer loaded); otherwise the listener
  // hears `failed` with the kind "NOT_LOADED".
  virtual void show(std::string_view placement, SecondShowListener listener,
                    std::weak_ptr<void> alive) = 0;
};

class AdNetworks {
 public:
  virtual ~AdNetworks() = default;
  virtual FirstAdNetwork& first() = 0;
  virtual SecondAdNetwork& second() = 0;
  // Frame thread, once at the start of every frame, beside the finished requests: runs the
  // handlers and listeners of everything that happened since the last call, in that order.
  virtual void deliver() = 0;
};

}  // namespace homerig
