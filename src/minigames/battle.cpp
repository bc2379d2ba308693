#include "minigames/battle.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "common/request_lines.h"
#include "common/saturate.h"
#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr float kOpenClock = 30.0f;
constexpr float kSettleAt = 10.0f;
constexpr float kClockAfterPanel = 900.0f;
constexpr std::int32_t kLost = 1;
constexpr std::int32_t kWon = 2;

constexpr std::string_view kRosterSuffixes[3] = {"", "_damage", "_health"};
static_assert(std::size(kRosterFields) == std::size(keys::kRosterStems),
              "every roster field stem has its key stem, in the same order");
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
      const std::size_t at = i * 3 + part;
      s.int_at(roster_name(kRosterFields[i], part),
               [at](Attack& a) -> std::int32_t& { return a.roster[at]; });
    }
  s.field("Total_Health_Enemy", &Attack::Total_Health_Enemy);
  s.field("Total_Health_Player", &Attack::Total_Health_Player);
  s.field("check", &Attack::check);
  s.field("timer", &Attack::timer);
  s.field("Lose", &Attack::Lose);
  s.field("Win", &Attack::Win);
  s.op("Send_Lose", &Attack::Send_Lose);
  s.op("Send_Win", &Attack::Send_Win);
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
      roster[i * 3 + part] = st.ReadInt(roster_name(keys::kRosterStems[i], part));
  timer = kOpenClock;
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
  PrefStore& st = store();
  st.WriteInt(keys::kDamagePlayer, Damage_Player = values[0]);
  st.WriteInt(keys::kHealthPlayer, Health_Player = values[1]);
  st.WriteInt(keys::kDamageEnemy, Damage_Enemy = values[2]);
  st.WriteInt(keys::kHealthEnemy, Health_Enemy = values[3]);
}

void Attack::frame(float dt) {
  timer -= dt;
  if (timer <= 0.0f) {
    timer = kClockAfterPanel;
    if (outcome_ == kLost) Lose.show();
    if (outcome_ == kWon) Win.show();
  }
  if (timer <= kSettleAt && check == 0) settle();
}

void Attack::settle() {
  check = 1;
  // Taken wide: the values come from the server, and a difference must not wrap around.
  Total_Health_Enemy = add_int32(Health_Enemy, -std::int64_t{Damage_Player});
  Total_Health_Player = add_int32(Health_Player, -std::int64_t{Damage_Enemy});
  // One outcome: the enemy fallen is a win, whether or not the player fell too.
  if (Total_Health_Enemy <= 0) {
    outcome_ = kWon;
    store().WriteInt(keys::kCondition, kWon);
  } else if (Total_Health_Player <= 0) {
    outcome_ = kLost;
    store().WriteInt(keys::kCondition, kLost);
    Send_Lose();
  }
}

void Attack::Send_Lose() {
  start(loss_report());
  start(loss_report());
}

Flow Attack::loss_report() {
  Reply reply = co_await post(loss_request(store().ReadInt(keys::kCode)));
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

void Battle_Health::describe(Schema<Battle_Health>& s) {
  s.field("PlayerBar", &Battle_Health::PlayerBar);
  s.field("EnemyBar", &Battle_Health::EnemyBar);
  s.field("PlayerText", &Battle_Health::PlayerText);
  s.field("EnemyText", &Battle_Health::EnemyText);
  s.field("elapsed", &Battle_Health::elapsed);
}

void Battle_Health::frame(float dt) {
  elapsed += dt;
  const float share = std::clamp(elapsed / (kOpenClock - kSettleAt), 0.0f, 1.0f);
  const PrefStore& st = store();
  show(PlayerBar, PlayerText, st.ReadInt(keys::kHealthPlayer), st.ReadInt(keys::kDamageEnemy),
       share);
  show(EnemyBar, EnemyText, st.ReadInt(keys::kHealthEnemy), st.ReadInt(keys::kDamagePlayer), share);
}

void Battle_Health::show(const BarRef& bar, const TextRef& text, std::int32_t health,
                         std::int32_t damage, float share) {
  const float full = static_cast<float>(std::max(health, 0));
  const float left = std::max(0.0f, full - static_cast<float>(std::max(damage, 0)) * share);
  bar.set_fill(full > 0.0f ? left / full : 0.0f);
  text.set_text(int_text(static_cast<std::int32_t>(left)));
}

}  // namespace homerig
