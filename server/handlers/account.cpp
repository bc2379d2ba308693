#include <array>
#include <vector>

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "handlers/mirror.h"
#include "net/value_text.h"

namespace homerig {

HandlerReply check_em(const Form& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text("1");
}

HandlerReply find_user(const Form& form, const RequestContext&, StorageTx& tx) {
  const auto name = field(form, "name");
  if (!name) return refuse(400, "name missing");
  if (name->empty()) return reply_text("False");
  return reply_text(tx.code_of_name(*name) ? "True" : "False");
}

// The name is claimed here and nowhere else; the database's unique index decides between two
// registrations of one name, whatever "/find_user.php" answered to each before.
HandlerReply get_email(const Form& form, const RequestContext& context, StorageTx& tx) {
  const auto username = field(form, "username");
  if (!username || username->empty()) return refuse(400, "username missing");
  if (username->size() > kMaxNameBytes) return refuse(400, "username too long");
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  // The name may be the player's already: repeated, or claimed by a leaderboard message that
  // overtook this one.
  if (access.player->name != *username && !tx.claim_name(access.player->code, *username)) {
    return refuse(409, "name taken");
  }
  if (const auto email = field(form, "email")) tx.set_mirror(access.player->code, "email", *email);
  return reply_text("1");
}

HandlerReply system_inf(const Form& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  const auto version = field(form, "version");
  for (const char* name : {"data_reg", "version", "ip"}) {
    if (const auto value = field(form, name)) tx.set_mirror(access.player->code, name, *value);
  }
  const auto minimum = tx.setting(kSettingMinVersion);
  if (!version || !minimum || minimum->empty()) return reply_text("False");
  // A version text we cannot compare is not held back: only a known-old client is.
  const auto below = version_below(*version, *minimum);
  return reply_text(below.value_or(false) ? "True" : "False");
}

HandlerReply check_connection(const Form& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text("1");
}

HandlerReply check_inf(const Form& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(access.player->info_reported ? "1" : "0");
}

HandlerReply get_information_once(const Form& form, const RequestContext& context,
                                  StorageTx& tx) {
  static constexpr MirrorField kFields[] = {
      {"profit", "profitsec", ValueKind::Float},   {"bitcoin", "balance", ValueKind::Float},
      {"balance", "balancedollars", ValueKind::Int}, {"pc", "pc", ValueKind::Int},
      {"house", "house", ValueKind::Int},          {"cpu", "cpu", ValueKind::Int},
      {"power", "power", ValueKind::Int},          {"motherboard", "motherboard", ValueKind::Int},
      {"graphic", "graphic", ValueKind::Int},      {"fanupgrade", "fanupgrade", ValueKind::Int},
      {"fan_timer", "fan_timer", ValueKind::Int},  {"profitold", "profitold", ValueKind::Float}};
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  Player& player = *access.player;
  if (auto refusal = write_fields(kFields, form, player, tx)) return *refusal;
  player.info_reported = true;
  tx.update_player(player);
  return reply_text("1");
}

namespace {

// Integers joined by '-', exactly `count` of them.
std::optional<std::vector<std::int32_t>> dash_list(std::string_view text, std::size_t count) {
  std::vector<std::int32_t> values;
  std::size_t start = 0;
  while (true) {
    const auto dash = text.find('-', start);
    const auto value = read_int(text.substr(start, dash - start));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (dash == std::string_view::npos) break;
    start = dash + 1;
  }
  if (values.size() != count) return std::nullopt;
  return values;
}

// Highest k (1-based) whose flag is 1, or 0.
std::int32_t highest_flag(const std::vector<std::int32_t>& flags) {
  for (std::size_t k = flags.size(); k > 0; --k) {
    if (flags[k - 1] == 1) return static_cast<std::int32_t>(k);
  }
  return 0;
}

std::optional<std::string_view> strip_star(std::string_view text) {
  if (!text.ends_with('*')) return std::nullopt;
  return text.substr(0, text.size() - 1);
}

}  // namespace

// The state report carries every tier's flags and levels in one text each; the mirror keeps the
// texts and, like the other uploads, the highest tier and house with that tier's levels.
HandlerReply add_user(const Form& form, const RequestContext& context, StorageTx& tx) {
  const auto pc = field(form, "pc");
  const auto upgrades = field(form, "upgrades");
  const auto money = field(form, "money");
  const auto bitcoin = field(form, "bitcoin");
  const auto profit = field(form, "profit");
  if (!pc || !upgrades || !money || !bitcoin || !profit) return refuse(400, "field missing");

  const auto cut = pc->find("*-");
  const auto houses_text = cut == std::string_view::npos ? std::nullopt : strip_star(pc->substr(cut + 2));
  const auto tiers = cut == std::string_view::npos ? std::nullopt : dash_list(pc->substr(0, cut), 20);
  const auto houses = houses_text ? dash_list(*houses_text, 3) : std::nullopt;
  if (!tiers || !houses) return refuse(400, "malformed pc");

  static constexpr std::array<std::string_view, 4> kParts = {"CPU ", " motherboard ",
                                                             " powersupply ", " graphiccard "};
  std::array<std::vector<std::int32_t>, 4> levels;
  auto rest = strip_star(*upgrades);
  for (std::size_t i = 0; rest && i < kParts.size(); ++i) {
    if (!rest->starts_with(kParts[i])) {
      rest.reset();
      break;
    }
    rest->remove_prefix(kParts[i].size());
    const auto end = i + 1 < kParts.size() ? rest->find(kParts[i + 1]) : rest->size();
    const auto list = end == std::string_view::npos ? std::nullopt : dash_list(rest->substr(0, end), 20);
    if (!list) {
      rest.reset();
      break;
    }
    levels[i] = *list;
    rest->remove_prefix(end);
  }
  if (!rest) return refuse(400, "malformed upgrades");

  const auto dollars_text = strip_star(*money);
  const auto bitcoin_text = strip_star(*bitcoin);
  const auto dollars = dollars_text ? check_value(ValueKind::Int, *dollars_text) : std::nullopt;
  const auto balance = bitcoin_text ? check_value(ValueKind::Float, *bitcoin_text) : std::nullopt;
  const auto rate = check_value(ValueKind::Float, *profit);
  if (!dollars || !balance || !rate) return refuse(400, "malformed amounts");

  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  Player& player = *access.player;
  const std::int32_t tier = highest_flag(*tiers);
  tx.set_mirror(player.code, "pc_flags", *pc);
  tx.set_mirror(player.code, "upgrades", *upgrades);
  tx.set_mirror(player.code, "balancedollars", dollars->text);
  tx.set_mirror(player.code, "balance", balance->text);
  tx.set_mirror(player.code, "profitsec", rate->text);
  tx.set_mirror(player.code, "pc", int_text(tier));
  tx.set_mirror(player.code, "house", int_text(highest_flag(*houses)));
  if (tier > 0) {
    static constexpr std::array<std::string_view, 4> kKeys = {"cpu", "motherboard", "power",
                                                              "graphic"};
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
      tx.set_mirror(player.code, kKeys[i], int_text(levels[i][tier - 1]));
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

HandlerReply regular(const Form& form, const RequestContext& context, StorageTx& tx) {
  const auto word = field(form, "em");
  if (!word) return refuse(400, "em missing");
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const auto& reentry = access.player->reentry;
  return reply_text(!reentry.empty() && *word == reentry ? "ok" : "no");
}

}  // namespace homerig
