// The virus battle's four values, drawn for each battle from the player's mirrored PC: the
// player's side grows with the tier and the levels, and the enemy's is drawn around it so that
// each side falls in about half the battles.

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
  const std::int32_t damage_player = 10 + 10 * tier + 5 * levels;
  const std::int32_t health_player = 20 + 20 * tier + 10 * levels;
  const std::int32_t health_enemy = draw(damage_player / 2, 3 * damage_player / 2);
  const std::int32_t damage_enemy = draw(health_player / 2, 3 * health_player / 2);
  return reply_text(int_text(damage_player) + "_" + int_text(health_player) + "_" +
                    int_text(damage_enemy) + "_" + int_text(health_enemy));
}

}  // namespace homerig
