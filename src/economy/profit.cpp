/*
 * Credits mining income about once a second, pays a bonus on taps and reports the mined total to
 * the server on every second tick. Income is worked out from a time stamp in the store, not from
 * frame time, so the first tick after an absence pays for the time away. That pay is capped at the
 * cooling span; past it the rate drops to 0, which also disables the button.
 */
#include "economy/profit.h"

#include "common/amounts.h"
#include "common/game_seconds.h"
#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Profit::describe(Schema<Profit>& s) {
  s.field("timer", &Profit::timer)
      .field("y", &Profit::y)
      .field("Delta", &Profit::Delta)
      .field("Button", &Profit::Button);
  s.op("Tap", &Profit::Tap);
}

void Profit::frame(float dt) {
  Button.set_enabled(store().ReadFloat(keys::kProfitSec) != 0.0f);
  timer -= dt;
  if (timer <= 0.0f) {
    timer = 1.0f;
    Plus();
  }
}

bool credit_mining(PrefStore& st, std::int32_t now) {
  const std::int32_t old = st.ReadInt(keys::kTime);
  st.WriteInt(keys::kTime, now);
  // Wraps like the 32-bit subtraction it models instead of overflowing.
  const auto elapsed =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(old));
  const std::int32_t span = st.ReadInt(keys::kFanTimer);
  auto credit = [&st](float amount) {
    st.WriteFloat(keys::kBalance, st.ReadFloat(keys::kBalance) + amount);
    st.WriteFloat(keys::kProfitInformation, st.ReadFloat(keys::kProfitInformation) + amount);
  };
  // With a span of 3600 and a rate of 0.01, 3000 elapsed seconds pay 30, while 5000 pay 36 and
  // stop mining. Exactly 3600 pays in full and mining goes on.
  if (elapsed > span) {
    const float rate = st.ReadFloat(keys::kProfitSec);
    credit(rate * static_cast<float>(span));
    st.WriteFloat(keys::kProfitSec, 0.0f);
    // False if the rate was already 0, so a stop is signalled once and not on later overruns.
    return rate != 0.0f;
  }
  if (elapsed > 0) credit(st.ReadFloat(keys::kProfitSec) * static_cast<float>(elapsed));
  // A clock set back (negative elapsed) credits nothing: the stamp is rewritten above, so mining
  // resumes from the new time without taking back what was earned.
  return false;
}

void Profit::Plus() {
  ++y;
  credit_mining(store(), GameSeconds(*ctx().clock));
  if (y == 2) PostCourse();
}

void Profit::Tap() {
  PrefStore& st = store();
  const float mined = st.ReadFloat(keys::kProfitSec) * 0.5f;
  // Tap income goes to the balance alone; the reported "profit_information" doesn't include it.
  st.WriteFloat(keys::kBalance, st.ReadFloat(keys::kBalance) + mined);
  if (mined != 0.0f) delta_.show(Delta, bitcoin_change_text(mined, decimal()), *ctx().timers);
}

void Profit::PostCourse() {
  y = 0;
  start(report());
}

Flow Profit::report() {
  ServerRequest request{std::string(paths::kOpenProfit),
                        HttpMethod::Post,
                        {fields::kProfitReport.with(rounded_float_text(
                             store().ReadFloat(keys::kProfitInformation), decimal())),
                         fields::kCode.with(int_text(store().ReadInt(keys::kCode)))}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) log(std::string(kErrorPrefix) + reply.error);
}

}  // namespace homerig
