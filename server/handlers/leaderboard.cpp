#include <algorithm>
#include <ctime>

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "handlers/mirror.h"
#include "handlers/names.h"
#include "handlers/operator_settings.h"
#include "handlers/values.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr std::string_view kPlaceWords[] = {"First", "Second", "Third", "Forth", "Fifth"};

std::string place_text(std::int64_t place) {
  return int_text(static_cast<std::int32_t>(std::min<std::int64_t>(place, INT32_MAX)));
}

// The game sends its registration and, from the screen it opens in the same step, this message
// on two connections at once, so this one may arrive first. A name nobody holds is then claimed
// here for the sender's player, if that player has no name yet, exactly as the registration would
// claim it; the registration then finds the name already its player's. Nullopt: not claimable.
std::optional<std::int32_t> claim_for_unnamed_sender(std::string_view name,
                                                     const RequestContext& context, StorageTx& tx) {
  if (name_refusal(name) || context.install.empty()) return std::nullopt;
  const auto sender = tx.code_of_install(context.install);
  if (!sender) return std::nullopt;
  const auto player = tx.player(*sender);
  if (!player || !player->name.empty()) return std::nullopt;
  if (!tx.claim_name(*sender, name)) return std::nullopt;
  return sender;
}

}  // namespace

// Keyed by a name: taken only from the install that owns the name.
HandlerReply leaderboard_update(const RequestForm& form, const RequestContext& context,
                                StorageTx& tx) {
  const auto name = form.text(fields::kName);
  const auto money = form.text(fields::kMoney);
  if (!name || !money) return refuse(400, "name or money missing");
  const auto value = check_value(ValueKind::Float, *money);
  if (!value) return refuse(400, "malformed money");
  auto code = name->empty() ? std::nullopt : tx.code_of_name(*name);
  if (!code) code = claim_for_unnamed_sender(*name, context, tx);
  if (!code) return refuse(404, "unknown name");
  auto player = tx.player(*code);
  // No player behind a name just found: the database failed in between (the answer is then 500).
  if (!player) return refuse(404, "unknown name");
  if (context.install.empty() || player->install != context.install) {
    return refuse(403, "name owned by another install");
  }
  store_profit(tx, *player, *value, context.now);
  return reply_text(place_text(tx.place_of(player->code)));
}

HandlerReply his_place(const RequestForm& form, const RequestContext&, StorageTx& tx) {
  const auto name = form.text(fields::kName);
  if (!name) return refuse(400, "name missing");
  const auto code = name->empty() ? std::nullopt : tx.code_of_name(*name);
  if (!code) return refuse(404, "unknown name");
  return reply_text(place_text(tx.place_of(*code)));
}

// The finished row: "2. Miner 123.4567 ₿", or "2. -" while nobody holds the place.
HandlerReply place_row(const RequestForm& form, const RequestContext&, StorageTx& tx) {
  const auto word = form.text(fields::kPlaceWord);
  if (!word) return refuse(400, "Place missing");
  const auto it = std::find(std::begin(kPlaceWords), std::end(kPlaceWords), *word);
  if (it == std::end(kPlaceWords)) return refuse(400, "unknown Place");
  const std::int64_t place = it - std::begin(kPlaceWords) + 1;
  const auto row = tx.at_place(place);
  if (!row) return reply_text(place_text(place) + ". -");
  return reply_text(place_text(place) + ". " + row->name + " " +
                    rounded_float_text(static_cast<float>(row->profit)) + " ₿");
}

HandlerReply next_place(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = public_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const std::int64_t place = tx.place_of(access.player->code);
  if (place <= 1) return reply_text("true");
  const auto above = tx.at_place(place - 1);
  const double gap = above ? above->profit - access.player->profit : 0.0;
  return reply_text(rounded_float_text(static_cast<float>(gap), access.player->decimal));
}

// The period the leaderboard counts: the operator's text, or the current month.
HandlerReply leaderboard_date(const RequestForm&, const RequestContext& context, StorageTx& tx) {
  if (auto period = setting_text(tx, OperatorSetting::LeaderboardPeriod); !period.empty()) {
    return reply_text(std::move(period));
  }
  const std::time_t now = static_cast<std::time_t>(context.now);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m", &utc);
  return reply_text(text);
}

// As "/find_user.php": the asker's own company's name is free for the asker.
HandlerReply company_taken(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto name = form.text(fields::kName);
  if (!name) return refuse(400, "name missing");
  const auto holder = name->empty() ? std::nullopt : tx.code_of_company(*name);
  return reply_text(holder && !held_by_asker(*holder, context, tx) ? "True" : "False");
}

}  // namespace homerig
