// The virus battle's four values, drawn for each battle: the player's side from the player's
// mirrored PC, growing with the tier and the levels; the antivirus from a player of the same tier
// whose parts stand at half their levels. The antivirus has one strength, drawn for each battle:
// its health and its damage stand to each other as a player's do, so the player wins exactly when
// its damage reaches the antivirus's health, and loses exactly when the antivirus's damage reaches
// its own. A player of that average strength wins about half the battles; upgrades win more.

#include <algorithm>
#include <random>

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "handlers/mirror.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

namespace m = keys::mirror;

constexpr std::int32_t kTopTier = keys::kTierCount;
constexpr std::int32_t kTopLevel = 5;
// The sum of the four levels of the player the antivirus is drawn for: half of 4 x kTopLevel.
constexpr std::int32_t kAverageLevels = 2 * kTopLevel;

struct Side {
  std::int32_t damage = 0;
  std::int32_t health = 0;
};

// Health is always twice the damage, so the antivirus's damage drawn in battle() is exact.
constexpr Side side(std::int32_t tier, std::int32_t levels) {
  return {10 + 10 * tier + 5 * levels, 20 + 20 * tier + 10 * levels};
}

// A mirrored integer in [0, top]; 0 when never sent or not a number.
std::int32_t mirrored_in(StorageTx& tx, std::int32_t code, std::string_view key, std::int32_t top) {
  return std::clamp(mirrored_int(tx, code, key), 0, top);
}

// A uniform whole number from low to high, both ends possible. Each server thread draws from its
// own engine, seeded once from the system.
std::int32_t draw(std::int32_t low, std::int32_t high) {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  return std::uniform_int_distribution<std::int32_t>(low, high)(engine);
}

}  // namespace

HandlerReply battle(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const std::int32_t code = access.player->code;
  const std::int32_t tier = mirrored_in(tx, code, m::kPc, kTopTier);
  std::int32_t levels = 0;
  for (std::string_view part : {m::kCpu, m::kPower, m::kMotherboard, m::kGraphic})
    levels += mirrored_in(tx, code, part, kTopLevel);
  const Side player = side(tier, levels);
  const Side average = side(tier, kAverageLevels);
  // From a quarter of the average player's damage to seven quarters: half the draws below it.
  const std::int32_t health_enemy = draw(average.damage / 4, 7 * average.damage / 4);
  const std::int32_t damage_enemy = health_enemy * average.health / average.damage;
  return reply_text(int_text(player.damage) + "_" + int_text(player.health) + "_" +
                    int_text(damage_enemy) + "_" + int_text(health_enemy));
}

}  // namespace homerig
