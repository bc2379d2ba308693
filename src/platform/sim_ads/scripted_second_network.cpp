/*
 * Plays the second ad network placement by placement: load() queues a listener, answer_load()
 * takes the oldest one and has the loaded flag set at delivery, show() uses that flag up and
 * end_show() finishes the oldest accepted show. Listeners are called from queued events, not
 * inside the game's own call, and only while their owner lives. The events carry their own names
 * and listeners, so they do not depend on what the placement still holds.
 */
#include "platform/sim_ads/scripted_second_network.h"

#include <algorithm>

namespace homerig {

namespace {

std::string flag(bool on) { return on ? "1" : "0"; }

}  // namespace

void ScriptedSecondNetwork::initialize(std::string_view game_id, bool test_mode, bool per_placement,
                                       SecondInitListener, std::weak_ptr<void>) {
  record_.add("second init", {std::string(game_id), flag(test_mode), flag(per_placement)});
}

void ScriptedSecondNetwork::load(std::string_view placement, SecondLoadListener listener,
                                 std::weak_ptr<void> alive) {
  record_.add("second load", {std::string(placement)});
  placements_[std::string(placement)].unanswered.push_back({std::move(listener), std::move(alive)});
}

void ScriptedSecondNetwork::show(std::string_view placement, SecondShowListener listener,
                                 std::weak_ptr<void> alive) {
  record_.add("second show", {std::string(placement)});
  Placement& p = placements_[std::string(placement)];
  const std::string name(placement);
  if (!p.loaded) {
    // The refusal also waits for the next delivery, and the show is not kept, so end_show() cannot
    // end it.
    events_.post([name, listener = std::move(listener), alive = std::move(alive)] {
      if (!alive.expired() && listener.failed)
        listener.failed(name, AdError{"NOT_LOADED", "not loaded"});
    });
    return;
  }
  p.loaded = false;
  // Copied here, since the event below takes the originals by move. The number orders shows across
  // placements.
  p.accepted.push_back({listener, alive, shows_++});
  events_.post([name, listener = std::move(listener), alive = std::move(alive)] {
    if (!alive.expired() && listener.started) listener.started(name);
  });
}

std::optional<std::string> ScriptedSecondNetwork::answer_load(const std::string& placement,
                                                              bool loaded, AdError error) {
  auto it = placements_.find(placement);
  if (it == placements_.end() || it->second.unanswered.empty())
    return "placement \"" + placement + "\" has no unanswered load";
  Load load = std::move(it->second.unanswered.front());
  it->second.unanswered.pop_front();
  events_.post([this, placement, loaded, error = std::move(error), load = std::move(load)] {
    // The flag changes even when the owner of the load is gone; only the listener call depends on
    // the owner.
    placements_[placement].loaded = loaded;
    if (load.alive.expired()) return;
    if (loaded && load.listener.loaded) load.listener.loaded(placement);
    if (!loaded && load.listener.failed) load.listener.failed(placement, error);
  });
  return std::nullopt;
}

std::optional<std::string> ScriptedSecondNetwork::end_show(const std::string& placement,
                                                           ShowCompletion completion) {
  auto it = placements_.find(placement);
  if (it == placements_.end() || it->second.accepted.empty())
    return "placement \"" + placement + "\" has no show on screen";
  // The oldest show ends; its listener travels with the event.
  Show show = std::move(it->second.accepted.front());
  it->second.accepted.erase(it->second.accepted.begin());
  events_.post([placement, completion, show = std::move(show)] {
    if (!show.alive.expired() && show.listener.completed)
      show.listener.completed(placement, completion);
  });
  return std::nullopt;
}

bool ScriptedSecondNetwork::is_loaded(std::string_view placement) const {
  // The map's transparent comparison lets a string_view be looked up without building a string,
  // and asking creates no placement.
  auto it = placements_.find(placement);
  return it != placements_.end() && it->second.loaded;
}

std::vector<std::string> ScriptedSecondNetwork::shows_on_screen() const {
  std::vector<std::pair<std::size_t, std::string>> open;
  for (const auto& [name, p] : placements_)
    for (const Show& s : p.accepted) open.emplace_back(s.order, name);
  // The numbers are unique, so they alone decide the order: shows 0 and 2 of "a" and 1 of "b" come
  // out as a, b, a.
  std::sort(open.begin(), open.end());
  std::vector<std::string> out;
  for (auto& [order, name] : open) out.push_back(std::move(name));
  return out;
}

std::size_t ScriptedSecondNetwork::shows_kept() const {
  std::size_t kept = 0;
  for (const auto& [name, p] : placements_) kept += p.accepted.size();
  return kept;
}

}  // namespace homerig
