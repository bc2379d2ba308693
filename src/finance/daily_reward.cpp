/*
 * Pays a reward that can be claimed once a day and grows with the streak of days. Opening the
 * screen starts two downloads that refresh the local claim stamp and streak, while each frame
 * updates the button and, once a second, the countdown. A click measures the time since the stamp,
 * settles whether the streak goes on, and hands over to pay, which writes the store first and then
 * starts three uploads that read from it. A claim sets claimed_, which stops downloads still under
 * way from writing their values.
 */
#include "finance/daily_reward.h"

#include <algorithm>
#include <limits>

#include "common/amounts.h"
#include "common/fetch_int.h"
#include "common/game_seconds.h"
#include "common/mirror_request.h"
#include "common/request_lines.h"
#include "engine/pref_store.h"
#include "platform/clock.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr std::int32_t kDay = 86400;
constexpr std::int32_t kTwoDays = 2 * kDay;
constexpr std::int32_t kLastMinute = kDay - 60;
constexpr std::int32_t kRewardPerDay = 100;

// Callers do their sums in 64 bits first, so a result out of range stops at the limit instead of
// wrapping.
std::int32_t clamp_int32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

double unrounded_game_seconds(const CivilTime& local) {
  // Worked out on the first call and kept for the later ones.
  static const double kEpoch = naive_seconds(CivilTime{2021, 3, 4, 0, 0, 0, 0});
  return naive_seconds(local) - kEpoch;
}

}  // namespace

// The streak survives while less than two full days have passed: 172799 seconds after the claim it
// stands, at 172800 it is lost. A negative difference means the clock is behind the stamp, which
// also ends it. A stamp of 0 or a streak below 1 leaves nothing to lose.
StreakLoss streak_loss(const PrefStore& st, std::int32_t now) {
  const std::int32_t last = st.ReadInt(keys::kTimeOldD);
  const std::int32_t times = st.ReadInt(keys::kTimes);
  if (last == 0 || times < 1) return {};
  const std::int64_t since = static_cast<std::int64_t>(now) - last;
  if (since >= 0 && since < kTwoDays) return {};
  return StreakLoss{times, since < 0};
}

std::string streak_loss_text(const StreakLoss& loss) {
  std::string text = "Your streak of ";
  text += loss.days == 1 ? std::string("1 day") : int_text(loss.days) + " days";
  text += loss.clock_back ? " was lost: the clock was set back before your last claim."
                          : " was lost: more than two days passed since your last claim.";
  return text;
}

void Daily_Reward::describe(Schema<Daily_Reward>& s) {
  s.field("Panel", &Daily_Reward::Panel)
      .field("Information", &Daily_Reward::Information)
      .field("Text", &Daily_Reward::Text)
      .field("Button", &Daily_Reward::Button)
      .field("Delta", &Daily_Reward::Delta)
      .field("Streak", &Daily_Reward::Streak);
  s.op("Click", &Daily_Reward::Click).op("Plus", &Daily_Reward::Plus);
}

void Daily_Reward::on_open() {
  start(Get_1());
  start(Get_2());
}

void Daily_Reward::frame(float dt) {
  // Claim's own test, on a fresh reading that leaves the fields to the countdown.
  const std::int64_t since =
      static_cast<std::int64_t>(GameSeconds(*ctx().clock)) - store().ReadInt(keys::kTimeOldD);
  // The range that disables the button, 0 up to but not including a day, is the one in which Click
  // returns without paying.
  Button.set_enabled(since < 0 || since >= kDay);
  timer -= dt;
  Plus();
}

void Daily_Reward::measure() {
  time_old = store().ReadInt(keys::kTimeOldD);
  // One clock reading feeds both the exact and the rounded time, so they describe the same moment.
  const CivilTime now = ctx().clock->local_now();
  time_double_new = unrounded_game_seconds(now);
  time_new = GameSeconds(now);
  alltime = clamp_int32(static_cast<std::int64_t>(time_new) - time_old);
}

void Daily_Reward::Plus() {
  if (timer > 0.0f) return;
  measure();
  timer = 1.0f;
  show_countdown();
}

void Daily_Reward::show_countdown() {
  if (alltime < 1 || alltime >= kDay) {
    // Due, or a clock set back before the last claim.
    Information.set_text("Take yours one");
    return;
  }
  const std::int32_t remaining = kDay - alltime;
  // Seconds appear only when under a minute is left: at 86341 the text is "59 sec", at 86340 still
  // "1 min". At 80000, 6400 seconds remain, which is 106 whole minutes, shown as "1 h 46 min ".
  if (alltime > kLastMinute) {
    scratch_ = int_text(remaining);
    scratch_ += " sec";
  } else {
    const std::int32_t minutes = remaining / 60;
    const std::int32_t hours = minutes / 60;
    if (hours >= 1) {
      scratch_ = int_text(hours);
      scratch_ += " h ";
      scratch_ += int_text(minutes - hours * 60);
      scratch_ += " min ";
    } else {
      scratch_ = int_text(minutes);
      scratch_ += " min";
    }
  }
  Information.set_text(scratch_);
}

void Daily_Reward::Click() {
  measure();
  PrefStore& st = store();
  if (alltime >= 0 && alltime < kDay) return;
  // A claim on the second day, such as 90000 seconds after the last, continues the streak. Later,
  // or with the clock set back, it starts again at 1.
  const bool streak = alltime >= kDay && alltime < kTwoDays;
  // Before the claim writes the new streak: a streak of 2 restarting at 100 $ reads like a first
  // day unless it says it was lost.
  const StreakLoss loss = streak_loss(st, time_new);
  Streak.set_text(loss.days > 0 ? streak_loss_text(loss) : std::string());
  const std::int32_t times =
      streak ? clamp_int32(static_cast<std::int64_t>(st.ReadInt(keys::kTimes)) + 1) : 1;
  // A stored streak of 2 that continues becomes 3 and pays 300; a restarted one pays 100.
  pay(times, clamp_int32(static_cast<std::int64_t>(times) * kRewardPerDay));
}

void Daily_Reward::pay(std::int32_t times, std::int32_t reward) {
  PrefStore& st = store();
  claimed_ = true;
  Panel.show();
  st.WriteInt(keys::kTimes, times);
  st.WriteInt(keys::kBalanceDollars,
              clamp_int32(static_cast<std::int64_t>(st.ReadInt(keys::kBalanceDollars)) + reward));
  std::string message = "You get ";
  message += int_text(reward);
  message += "$. Come again later";
  Text.set_text(message);

  delta_.show(Delta, dollar_change_text(reward), *ctx().timers);

  // The next day's wait runs from this fresh reading, not from the one Click measured. It has to
  // be stored before the uploads start.
  time_new = GameSeconds(*ctx().clock);
  st.WriteInt(keys::kTimeOldD, time_new);
  // Each reads its keys as it starts, so the new stamp, streak and balances are what is sent.
  start(Send_1());
  start(Send_2());
  start(Send_3());
}

Flow Daily_Reward::Get_1() { return download(paths::kDailyT); }

Flow Daily_Reward::Get_2() { return download(paths::kDailyR); }

Flow Daily_Reward::Send_1() {
  return send(upload_request(endpoint(paths::kTimeOldSend), store(), decimal()));
}

Flow Daily_Reward::Send_2() {
  return send(upload_request(endpoint(paths::kTimes), store(), decimal()));
}

Flow Daily_Reward::Send_3() {
  return send(upload_request(endpoint(paths::kGetMoneyBit), store(), decimal()));
}

// The request is taken by value because the coroutine still needs it after the caller has moved
// on. A failed upload is only logged; the claim stays in the store.
Flow Daily_Reward::send(ServerRequest request) {
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

// `path` is a view used again after the wait, so its characters must outlive the flow.
Flow Daily_Reward::download(std::string_view path) {
  const auto value = co_await fetch_int(ctx(), code_request(path, store().ReadInt(keys::kCode)),
                                        kRussianErrorPrefix);
  // Without a usable reply the local value stays as it was.
  if (!value) co_return;
  // A copy sent before a claim on this screen would hand the reward out again.
  if (claimed_) co_return;
  store().WriteInt(endpoint(path).fields.front().key, *value);
}

}  // namespace homerig
