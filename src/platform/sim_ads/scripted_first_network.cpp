/*
 * Plays the first ad network by bookkeeping alone: the game's calls go into the record and change
 * counters and flags, and the answering methods turn those into events on the shared queue. An
 * answer uses up its load or show at once, while the result of a load and the handler calls wait
 * for delivery. Interstitials are reached by id through find(), again inside the events, since the
 * object may have been forgotten in between. The rewarded video is one shared state without an id,
 * so its events go straight to the queue.
 */
#include "platform/sim_ads/scripted_first_network.h"

#include <algorithm>

namespace homerig {

namespace {

// Runs handler `member` of every live set of `sets`: a copy, since a handler may attach more.
template <class Sets, class Member, class... Args>
void notify_all(Sets sets, Member member, const Args&... args) {
  for (auto& set : sets) {
    // Checked at each turn of the loop, since an earlier handler may have destroyed the owner of a
    // later set.
    if (set.alive.expired()) continue;
    auto& handler = set.handlers.*member;
    if (handler) handler(args...);
  }
}

}  // namespace

ScriptedFirstNetwork::Interstitial* ScriptedFirstNetwork::find(InterstitialId ad) {
  // Ids run on from first_id_: with first_id_ 3 and two objects held, 3 and 4 are found, 2 is
  // already forgotten and 5 has not been given out.
  if (ad.value < first_id_ || ad.value - first_id_ >= interstitials_.size()) return nullptr;
  return &interstitials_[ad.value - first_id_];
}

const ScriptedFirstNetwork::Interstitial* ScriptedFirstNetwork::find(InterstitialId ad) const {
  if (ad.value < first_id_ || ad.value - first_id_ >= interstitials_.size()) return nullptr;
  return &interstitials_[ad.value - first_id_];
}

void ScriptedFirstNetwork::post_for(InterstitialId ad, std::function<void()> event) {
  if (Interstitial* i = find(ad)) ++i->pending;
  events_.post([this, ad, event = std::move(event)] {
    // Lowered before the event runs, so a handler that creates the next interstitial can already
    // have this one forgotten; notify_all() works on a copy of the handlers, so the loop goes on
    // unharmed.
    if (Interstitial* i = find(ad)) --i->pending;
    event();
  });
}

void ScriptedFirstNetwork::forget_finished() {
  // Only the front can go, because an id is a position counted from first_id_. If 1 is on screen
  // and 2 is finished, both stay at least until 1 is closed and its event has been delivered.
  while (!interstitials_.empty()) {
    const Interstitial& oldest = interstitials_.front();
    const InterstitialId id{first_id_};
    if (oldest.unanswered > 0 || oldest.pending > 0 ||
        std::find(on_screen_.begin(), on_screen_.end(), id) != on_screen_.end())
      break;
    interstitials_.pop_front();
    ++first_id_;
  }
}

template <class Member, class... Args>
void ScriptedFirstNetwork::notify_interstitial(InterstitialId ad, Member member,
                                               const Args&... args) {
  if (Interstitial* i = find(ad)) notify_all(i->handlers, member, args...);
}

template <class Member, class... Args>
void ScriptedFirstNetwork::notify_rewarded(Member member, const Args&... args) {
  notify_all(rewarded_.handlers, member, args...);
}

void ScriptedFirstNetwork::reset() {
  interstitials_.clear();
  // Ids start at 1 again, so events posted before the reset must be dropped from the queue too, or
  // they would reach a new interstitial under an old id.
  first_id_ = 1;
  on_screen_.clear();
  rewarded_ = Rewarded{};
}

void ScriptedFirstNetwork::initialize(std::string_view app_id) {
  record_.add("first init", {std::string(app_id)});
}

InterstitialId ScriptedFirstNetwork::create_interstitial(std::string_view unit_id) {
  // The one made last was current until now; once finished it is of no more use.
  forget_finished();
  interstitials_.push_back(Interstitial{std::string(unit_id), {}, false, 0, 0});
  // The last id held: with first_id_ 3 and two objects after the push, 3 + 2 - 1 gives 4.
  return InterstitialId{first_id_ + static_cast<std::uint32_t>(interstitials_.size()) - 1};
}

void ScriptedFirstNetwork::attach(InterstitialId ad, FirstInterstitialHandlers handlers,
                                  std::weak_ptr<void> alive) {
  if (Interstitial* i = find(ad)) i->handlers.push_back({std::move(handlers), std::move(alive)});
}

void ScriptedFirstNetwork::load(InterstitialId ad, const FirstAdRequest&) {
  Interstitial* i = find(ad);
  // A load for an unknown id is not even recorded, while show() records first and checks
  // afterwards.
  if (!i) return;
  record_.add("first load interstitial", {i->unit});
  ++i->unanswered;
}

bool ScriptedFirstNetwork::is_loaded(InterstitialId ad) const {
  const Interstitial* i = find(ad);
  return i && i->loaded;
}

void ScriptedFirstNetwork::show(InterstitialId ad) {
  record_.add("first show interstitial", {});
  Interstitial* i = find(ad);
  if (!i || !i->loaded) return;
  // Used up at once, so a second show without a new load is recorded but puts nothing on screen.
  i->loaded = false;
  on_screen_.push_back(ad);
  post_for(ad, [this, ad] { notify_interstitial(ad, &FirstInterstitialHandlers::opening); });
}

void ScriptedFirstNetwork::attach_rewarded(FirstRewardedHandlers handlers,
                                           std::weak_ptr<void> alive) {
  rewarded_.handlers.push_back({std::move(handlers), std::move(alive)});
}

void ScriptedFirstNetwork::load_rewarded(const FirstAdRequest&, std::string_view unit_id) {
  record_.add("first load rewarded", {std::string(unit_id)});
  ++rewarded_.unanswered;
}

void ScriptedFirstNetwork::show_rewarded() {
  record_.add("first show rewarded", {});
  if (!rewarded_.loaded) return;
  rewarded_.loaded = false;
  rewarded_.on_screen = true;
  rewarded_.completed = false;
  events_.post([this] {
    notify_rewarded(&FirstRewardedHandlers::opening);
    notify_rewarded(&FirstRewardedHandlers::started);
  });
}

std::optional<std::string> ScriptedFirstNetwork::answer_interstitial_load(bool loaded,
                                                                          std::string message) {
  if (interstitials_.empty()) return "no interstitial has been created";
  return answer_interstitial_load(
      InterstitialId{first_id_ + static_cast<std::uint32_t>(interstitials_.size()) - 1}, loaded,
      std::move(message));
}

std::optional<std::string> ScriptedFirstNetwork::answer_interstitial_load(InterstitialId ad,
                                                                          bool loaded,
                                                                          std::string message) {
  Interstitial* i = find(ad);
  if (!i || i->unanswered == 0) return "the interstitial has no unanswered load";
  // The count falls now and the loaded flag changes at delivery: after two loads, two answers are
  // accepted before the next delivery and a third is refused.
  --i->unanswered;
  post_for(ad, [this, ad, loaded, message = std::move(message)] {
    Interstitial* now = find(ad);
    if (!now) return;
    now->loaded = loaded;
    if (loaded)
      notify_interstitial(ad, &FirstInterstitialHandlers::loaded);
    else
      notify_interstitial(ad, &FirstInterstitialHandlers::failed_to_load, message);
  });
  return std::nullopt;
}

std::optional<std::string> ScriptedFirstNetwork::close_interstitial() {
  if (on_screen_.empty()) return "no interstitial is on screen";
  return close_interstitial(on_screen_.back());
}

std::optional<std::string> ScriptedFirstNetwork::close_interstitial(InterstitialId ad) {
  auto it = std::find(on_screen_.begin(), on_screen_.end(), ad);
  if (it == on_screen_.end()) return "that interstitial is not on screen";
  on_screen_.erase(it);
  post_for(ad, [this, ad] { notify_interstitial(ad, &FirstInterstitialHandlers::closed); });
  return std::nullopt;
}

std::optional<std::string> ScriptedFirstNetwork::answer_rewarded_load(bool loaded,
                                                                      std::string message) {
  if (rewarded_.unanswered == 0) return "the rewarded video has no unanswered load";
  --rewarded_.unanswered;
  events_.post([this, loaded, message = std::move(message)] {
    // The flag is set before the handlers run, so a loaded handler may call show_rewarded() right
    // away.
    rewarded_.loaded = loaded;
    if (loaded)
      notify_rewarded(&FirstRewardedHandlers::loaded);
    else
      notify_rewarded(&FirstRewardedHandlers::failed_to_load, message);
  });
  return std::nullopt;
}

std::optional<std::string> ScriptedFirstNetwork::complete_rewarded() {
  if (!rewarded_.on_screen) return "no rewarded video is on screen";
  if (rewarded_.completed) return "the video on screen has already played to its end";
  rewarded_.completed = true;
  events_.post([this] { notify_rewarded(&FirstRewardedHandlers::rewarded); });
  return std::nullopt;
}

std::optional<std::string> ScriptedFirstNetwork::close_rewarded() {
  if (!rewarded_.on_screen) return "no rewarded video is on screen";
  // Closing does not ask for completion: a video closed early just has no rewarded event. When it
  // was completed first, rewarded is delivered before closed, as the queue keeps its order.
  rewarded_.on_screen = false;
  events_.post([this] { notify_rewarded(&FirstRewardedHandlers::closed); });
  return std::nullopt;
}

}  // namespace homerig
