#include <array>
#include <vector>

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "handlers/mirror.h"
#include "handlers/names.h"
#include "handlers/operator_settings.h"
#include "wire/endpoints.h"
#include "wire/index.h"
#include "wire/state_report.h"
#include "wire/value_text.h"

namespace homerig {

HandlerReply check_em(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text("1");
}

// A name the asking install's own player holds is free for it: its registration arrived, and
// the answer was lost on the way back, so the game asks again for the name it already has.
HandlerReply find_user(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto name = form.text(fields::kName);
  if (!name) return refuse(400, "name missing");
  if (name->empty()) return reply_text("False");
  const auto holder = tx.code_of_name(*name);
  if (!holder) return reply_text("False");
  return reply_text(held_by_asker(*holder, context, tx) ? "False" : "True");
}

// The name is claimed here and nowhere else; the database's unique index decides between two
// registrations of one name, whatever "/find_user.php" answered to each before.
HandlerReply get_email(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto username = form.text(fields::kUsername);
  if (!username) return refuse(400, "username missing");
  if (const auto why = name_refusal(*username)) return refuse(400, std::string(*why));
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  // The name may be the player's already: repeated, or claimed by a leaderboard message that
  // overtook this one.
  if (access.player->name != *username && !tx.claim_name(access.player->code, *username)) {
    return refuse(409, "name taken");
  }
  if (const auto email = form.text(fields::kEmail)) {
    tx.set_mirror(access.player->code, keys::mirror::kEmail, *email);
  }
  return reply_text("1");
}

HandlerReply system_inf(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  const auto version = form.text(fields::kVersion);
  // Kept as sent, under mirror keys of the same names.
  constexpr std::pair<const RequestField&, std::string_view> kKept[] = {
      {fields::kRegistrationDate, keys::mirror::kRegistrationDate},
      {fields::kVersion, keys::mirror::kVersion},
      {fields::kAddress, keys::mirror::kAddress}};
  for (const auto& [sent, key] : kKept) {
    if (const auto value = form.text(sent)) tx.set_mirror(access.player->code, key, *value);
  }
  const std::string minimum = setting_text(tx, OperatorSetting::MinVersion);
  if (!version || minimum.empty()) return reply_text("False");
  // A version text we cannot compare is not held back: only a known-old client is.
  const auto below = version_below(*version, minimum);
  return reply_text(below.value_or(false) ? "True" : "False");
}

HandlerReply check_connection(const RequestForm& form, const RequestContext& context,
                              StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text("1");
}

HandlerReply check_inf(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(access.player->info_reported ? "1" : "0");
}

HandlerReply get_information_once(const RequestForm& form, const RequestContext& context,
                                  StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  Player& player = *access.player;
  if (auto refusal = write_fields(form, player, tx)) {
    return *refusal;
  }
  player.info_reported = true;
  tx.update_player(player);
  return reply_text("1");
}

namespace {

// Highest k (1-based) whose flag is 1, or 0.
template <std::size_t N>
std::int32_t highest_flag(const std::array<std::int32_t, N>& flags) {
  // k is unsigned, so the loop stops at 0 and reads flags[k - 1] instead of counting below zero.
  // For {1, 0, 1, 0} it returns 3; the gap at 2 does not matter.
  for (std::size_t k = N; k > 0; --k) {
    if (flags[k - 1] == 1) return static_cast<std::int32_t>(k);
  }
  return 0;
}

}  // namespace

// The state report carries every tier's flags and levels in one text each; the mirror keeps the
// texts and, like the other uploads, the highest tier and house with that tier's levels.
HandlerReply add_user(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto pc = form.text(fields::kPcFlags);
  const auto upgrades = form.text(fields::kUpgrades);
  const auto money = form.text(fields::kStarredDollars);
  const auto bitcoin = form.text(fields::kStarredBitcoin);
  const auto profit = form.text(fields::kProfit);
  if (!pc || !upgrades || !money || !bitcoin || !profit) return refuse(400, "field missing");

  const auto flags = read_pc_flags(*pc);
  if (!flags) return refuse(400, "malformed pc");
  const auto levels = read_upgrades(*upgrades);
  if (!levels) return refuse(400, "malformed upgrades");

  const auto dollars_text = read_starred(*money);
  const auto bitcoin_text = read_starred(*bitcoin);
  const auto dollars = dollars_text ? check_value(ValueKind::Int, *dollars_text) : std::nullopt;
  const auto balance = bitcoin_text ? check_value(ValueKind::Float, *bitcoin_text) : std::nullopt;
  const auto rate = check_value(ValueKind::Float, *profit);
  if (!dollars || !balance || !rate) return refuse(400, "malformed amounts");

  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  Player& player = *access.player;
  const std::int32_t tier = highest_flag(flags->tiers);
  tx.set_mirror(player.code, keys::mirror::kPcFlags, *pc);
  tx.set_mirror(player.code, keys::mirror::kUpgrades, *upgrades);
  tx.set_mirror(player.code, keys::kBalanceDollars, dollars->text);
  tx.set_mirror(player.code, keys::kBalance, balance->text);
  tx.set_mirror(player.code, keys::kProfitSec, rate->text);
  tx.set_mirror(player.code, keys::mirror::kPc, int_text(tier));
  tx.set_mirror(player.code, keys::mirror::kHouse, int_text(highest_flag(flags->houses)));
  if (tier > 0) {
    // The levels text lists the parts in the catalogue's order.
    static constexpr std::array<std::string_view, 4> kKeys = {
        keys::mirror::kCpu, keys::mirror::kMotherboard, keys::mirror::kPower,
        keys::mirror::kGraphic};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      tx.set_mirror(player.code, kKeys[i], int_text((*levels)[i][index_of(tier - 1)]));
    }
  }
  for (const auto* value : {&*balance, &*rate}) {
    if (value->decimal != 0 && value->decimal != player.decimal) {
      player.decimal = value->decimal;
      tx.update_player(player);
    }
  }
  return reply_text("1");
}

HandlerReply regular(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto word = form.text(fields::kReentryWord);
  if (!word) return refuse(400, "em missing");
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const auto& reentry = access.player->reentry;
  return reply_text(!reentry.empty() && *word == reentry ? "ok" : "no");
}

}  // namespace homerig
