#include "minigames/battle.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "common/amounts.h"
#include "common/request_lines.h"
#include "common/saturate.h"
#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/index.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr float kOpenClock = 30.0f;
constexpr float kSettleAt = 10.0f;
constexpr float kClockAfterPanel = 900.0f;
constexpr float kPanelAfterFight = 2.0f;  // seconds from a fight asked for to its panel
constexpr std::int32_t kLost = 1;
constexpr std::int32_t kWon = 2;
constexpr std::int32_t kDrawn = 3;  // ours: no "condition" is written for a draw

// The position is the part number: 0 the bare stem, 1 damage, 2 health. Every i * 3 + part index
// into the roster relies on this order.
constexpr std::string_view kRosterSuffixes[3] = {"", "_damage", "_health"};
static_assert(std::size(kRosterFields) == std::size(keys::kRosterStems),
              "every roster field stem has its key stem, in the same order");
// Three slots for each of 22 stems make 66; a new stem without a larger roster would index past
// its end.
static_assert(std::size(kRosterFields) * 3 == std::tuple_size_v<decltype(Attack::roster)>);

std::string roster_name(std::string_view stem, int part) {
  return std::string(stem) + std::string(kRosterSuffixes[part]);
}

// Made outside the coroutines: GCC 12 cannot keep a braced list of literal field names in a
// coroutine frame.
ServerRequest loss_request(std::int32_t code) {
  return {std::string(paths::kHealthPlayer),
          HttpMethod::Post,
          {fields::kCode.with(int_text(code)), fields::kHealth.with("0")}};
}

}  // namespace

void Attack::describe(Schema<Attack>& s) {
  // A game in play: an interstitial waits until its screen closes.
  s.busy();
  s.field("Damage_Player", &Attack::Damage_Player);
  s.field("Health_Player", &Attack::Health_Player);
  s.field("Damage_Enemy", &Attack::Damage_Enemy);
  s.field("Health_Enemy", &Attack::Health_Enemy);
  s.field("Cost_Files", &Attack::Cost_Files);
  s.field("code", &Attack::code);
  for (std::size_t i = 0; i < std::size(kRosterFields); ++i)
    for (int part = 0; part < 3; ++part) {
      const std::size_t at = i * 3 + index_of(part);
      s.int_at(roster_name(kRosterFields[i], part),
               [at](Attack& a) -> std::int32_t& { return a.roster[at]; });
    }
  s.field("Total_Health_Enemy", &Attack::Total_Health_Enemy);
  s.field("Total_Health_Player", &Attack::Total_Health_Player);
  s.field("check", &Attack::check);
  s.field("timer", &Attack::timer);
  s.field("Lose", &Attack::Lose);
  s.field("Win", &Attack::Win);
  s.field("Draw", &Attack::Draw);
  s.field("WinText", &Attack::WinText);
  s.field("DrawText", &Attack::DrawText);
  s.field("PlayerBar", &Attack::PlayerBar);
  s.field("EnemyBar", &Attack::EnemyBar);
  s.field("PlayerText", &Attack::PlayerText);
  s.field("EnemyText", &Attack::EnemyText);
  s.field("PlayerFigures", &Attack::PlayerFigures);
  s.field("EnemyFigures", &Attack::EnemyFigures);
  s.field("Prize", &Attack::Prize);
  s.field("Countdown", &Attack::Countdown);
  s.field("FightButton", &Attack::FightButton);
  s.op("Send_Lose", &Attack::Send_Lose);
  s.op("Send_Win", &Attack::Send_Win);
  s.op("Fight", &Attack::Fight);
}

void Attack::on_open() {
  const PrefStore& st = store();
  Damage_Player = st.ReadInt(keys::kDamagePlayer);
  Health_Player = st.ReadInt(keys::kHealthPlayer);
  Damage_Enemy = st.ReadInt(keys::kDamageEnemy);
  Health_Enemy = st.ReadInt(keys::kHealthEnemy);
  Cost_Files = st.ReadInt(keys::kCostFiles);
  for (std::size_t i = 0; i < std::size(keys::kRosterStems); ++i)
    for (int part = 0; part < 3; ++part)
      roster[i * 3 + index_of(part)] = st.ReadInt(roster_name(keys::kRosterStems[i], part));
  timer = kOpenClock;
  prize_ = st.ReadFloat(keys::kProfitSec) * kBattlePrizeSeconds;
  std::string prize =
      "A win pays " + int_text(static_cast<std::int32_t>(kBattlePrizeSeconds)) + " s of mining: ";
  prize += bitcoin_text(prize_, decimal());
  prize += kBitcoinUnit;
  Prize.set_text(prize);
  FightButton.hide();
  show_figures();
  show_health();
  show_countdown();
  start(battle_get());
}

Flow Attack::battle_get() {
  code = store().ReadInt(keys::kCode);
  Reply reply = co_await post(code_request(paths::kBattle, code));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  // Checked whole: four integers, or nothing is written.
  const std::vector<std::string> fields = split_list(reply.text);
  std::array<std::int32_t, 4> values{};
  bool whole = fields.size() == values.size();
  for (std::size_t i = 0; whole && i < values.size(); ++i) {
    const auto v = read_int(fields[i]);
    whole = v.has_value();
    if (v) values[i] = *v;
  }
  if (!whole) {
    log(unreadable_line(paths::kBattle, reply.text));
    co_return;
  }
  // A fight settled meanwhile (the clock ran out) keeps the values it was settled with.
  if (check == 1) co_return;
  PrefStore& st = store();
  st.WriteInt(keys::kDamagePlayer, Damage_Player = values[0]);
  st.WriteInt(keys::kHealthPlayer, Health_Player = values[1]);
  st.WriteInt(keys::kDamageEnemy, Damage_Enemy = values[2]);
  st.WriteInt(keys::kHealthEnemy, Health_Enemy = values[3]);
  show_figures();
  ready_ = true;
  FightButton.show();
}

void Attack::frame(float dt) {
  timer -= dt;
  if (timer <= 0.0f) {
    timer = kClockAfterPanel;
    if (outcome_ == kLost) Lose.show();
    if (outcome_ == kWon) Win.show();
    if (outcome_ == kDrawn) Draw.show();
  }
  if (timer <= kSettleAt && check == 0) settle();
  show_health();
  show_countdown();
}

void Attack::Fight() {
  if (check == 1 || !ready_) return;
  settle();
  timer = std::min(timer, kPanelAfterFight);
  show_health();
  show_countdown();
}

void Attack::settle() {
  check = 1;
  FightButton.hide();
  // Taken wide: the values come from the server, and a difference must not wrap around.
  Total_Health_Enemy = add_int32(Health_Enemy, -std::int64_t{Damage_Player});
  Total_Health_Player = add_int32(Health_Player, -std::int64_t{Damage_Enemy});
  const bool enemy_falls = Total_Health_Enemy <= 0;
  const bool player_falls = Total_Health_Player <= 0;
  if (enemy_falls && !player_falls) {
    outcome_ = kWon;
    PrefStore& st = store();
    st.WriteInt(keys::kCondition, kWon);
    st.WriteFloat(keys::kBalance, st.ReadFloat(keys::kBalance) + prize_);
    std::string won = "Your viruses got through the antivirus: +";
    won += bitcoin_text(prize_, decimal());
    won += kBitcoinUnit;
    WinText.set_text(won);
  } else if (player_falls && !enemy_falls) {
    outcome_ = kLost;
    store().WriteInt(keys::kCondition, kLost);
    Send_Lose();
  } else {
    // The same blow felled both sides, or neither: nobody won, nothing is paid or reported.
    outcome_ = kDrawn;
    DrawText.set_text(enemy_falls ? "Both sides fell at once: nobody wins."
                                  : "Both sides are still standing: nobody wins.");
  }
}

void Attack::Send_Lose() {
  // Two separate flows send the same report twice; neither waits for the other, and each logs its
  // own failure.
  start(loss_report());
  start(loss_report());
}

Flow Attack::loss_report() {
  Reply reply = co_await post(loss_request(store().ReadInt(keys::kCode)));
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

void Attack::show_figures() {
  const auto figures = [this](const TextRef& text, std::int32_t damage, std::int32_t health) {
    scratch_ = "Damage ";
    scratch_ += int_text(damage);
    scratch_ += " · Health ";
    scratch_ += int_text(health);
    text.set_text(scratch_);
  };
  figures(PlayerFigures, Damage_Player, Health_Player);
  figures(EnemyFigures, Damage_Enemy, Health_Enemy);
}

// Each side's health drains over the wait, from its health to what the other side's damage
// leaves of it, and stands there once the fight is settled.
void Attack::show_health() {
  const float share =
      check == 1 ? 1.0f : std::clamp((kOpenClock - timer) / (kOpenClock - kSettleAt), 0.0f, 1.0f);
  const auto side = [&](const BarRef& bar, const TextRef& text, std::int32_t& shown,
                        std::int32_t health, std::int32_t damage) {
    const float full = static_cast<float>(std::max(health, 0));
    const float left = std::max(0.0f, full - static_cast<float>(std::max(damage, 0)) * share);
    bar.set_fill(full > 0.0f ? left / full : 0.0f);
    // A new text only when the figure moves: no text made on every frame.
    const auto whole = static_cast<std::int32_t>(left);
    if (whole == shown) return;
    shown = whole;
    text.set_text(int_text(whole));
  };
  side(PlayerBar, PlayerText, player_shown_, Health_Player, Damage_Enemy);
  side(EnemyBar, EnemyText, enemy_shown_, Health_Enemy, Damage_Player);
}

void Attack::show_countdown() {
  // The whole seconds until the fight, 0 once it is settled; the text changes once a second.
  const std::int32_t left =
      check == 1 ? 0 : static_cast<std::int32_t>(std::ceil(std::max(0.0f, timer - kSettleAt)));
  if (left == countdown_shown_) return;
  countdown_shown_ = left;
  if (check == 1) {
    Countdown.set_text("Settled");
    return;
  }
  scratch_ = "The fight in ";
  scratch_ += int_text(left);
  scratch_ += " s";
  Countdown.set_text(scratch_);
}

}  // namespace homerig
