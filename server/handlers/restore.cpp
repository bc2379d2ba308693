#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "handlers/mirror.h"
#include "wire/restore_codec.h"
#include "wire/value_text.h"

namespace homerig {
HandlerReply get_all(const Form& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const Player& player = *access.player;
  std::array<std::string, kRestoreFields> values;
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    const RestorePosition& position = kRestorePositions[i];
    if (position.slot == RestoreSlot::ProfitInformation) {
      const auto profit = tx.mirror(player.code, position.key);
      values[i] = profit ? reply_value(position.kind, *profit, player.decimal)
                         : std::string(kNoProfitInformation);
    } else {
      values[i] = mirrored(tx, player, position.key, position.kind);
    }
  }
  return reply_text(restore_reply_text(values));
}

// With "Profit" it is the income screen's report; without, the download of the same value.
HandlerReply open_profit(const Form& form, const RequestContext& context, StorageTx& tx) {
  if (const auto text = field(form, "Profit")) {
    const auto value = check_value(ValueKind::Float, *text);
    if (!value) return refuse(400, "malformed Profit");
    auto access = owner_write(form, context, tx);
    if (!access.ok()) return access.refusal;
    store_profit(tx, *access.player, *value);
    return reply_text("1");
  }
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(mirrored(tx, *access.player, keys::kProfitInformation, ValueKind::Float));
}

// Uploads overwrite the mirrored dollars with what the device holds, so a transfer cannot simply
// be added to the mirror: it waits in its own row until this download hands it over, once.
HandlerReply dollars(const Form& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const Player& player = *access.player;
  const auto stored = tx.mirror(player.code, keys::kBalanceDollars);
  std::int64_t balance = stored ? read_int(*stored).value_or(0) : 0;
  const std::int64_t incoming = tx.take_undelivered(player.code);
  if (incoming == 0) return reply_text(int_text(static_cast<std::int32_t>(balance)));
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  balance = std::min(balance + incoming, kMax);
  const std::string text = int_text(static_cast<std::int32_t>(balance));
  tx.set_mirror(player.code, keys::kBalanceDollars, text);
  return reply_text(text);
}

HandlerReply open_course(const Form&, const RequestContext& context, StorageTx& tx) {
  const auto read_setting = [&](std::string_view key, std::int32_t fallback) {
    const auto text = tx.setting(key);
    return text ? read_int(*text).value_or(fallback) : fallback;
  };
  const double course = read_setting(kSettingCourse, kDefaultCourse);
  const double drift = read_setting(kSettingCourseDrift, 0);
  const double hours =
      std::max(1, read_setting(kSettingCourseDriftHours, kDefaultCourseDriftHours));
  // A slow swing around the set rate, the same for every player at a given moment.
  const double phase = 2.0 * std::numbers::pi * static_cast<double>(context.now) / (hours * 3600.0);
  const double value = course * (1.0 + drift / 100.0 * std::sin(phase));
  const double clamped = std::clamp(std::round(value), 0.0,
                                    static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  return reply_text(int_text(static_cast<std::int32_t>(clamped)));
}

// The house upload and the company registration share a path; the fields tell them apart.
HandlerReply house_balance(const Form& form, const RequestContext& context, StorageTx& tx) {
  if (field(form, "company_name")) return register_company(form, context, tx);
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  if (auto refusal =
          write_fields(endpoint(paths::kGetHouseBalance).fields, form, *access.player, tx)) {
    return *refusal;
  }
  return reply_text("1");
}

}  // namespace homerig
