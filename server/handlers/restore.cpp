/*
 * Gives a player's stored state back to the game and answers two paths that serve more than one
 * kind of request. get_all builds one text per restore position and joins them; open_profit and
 * house_balance choose their branch by which field the form carries. open_course stands apart: it
 * computes the exchange rate from operator settings and the time alone.
 */
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "handlers/mirror.h"
#include "handlers/operator_settings.h"
#include "wire/restore_codec.h"
#include "wire/value_text.h"

namespace homerig {
HandlerReply get_all(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const Player& player = *access.player;
  std::array<std::string, kRestoreFields> values;
  // The reply is positional: values[i] must come from kRestorePositions[i].
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    const RestorePosition& position = kRestorePositions[i];
    // This slot needs its own text when nothing was stored, where mirrored would give "0", so the
    // entry is read directly.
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
HandlerReply open_profit(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  if (const auto text = form.text(fields::kProfitReport)) {
    // Checked ahead of access, so a malformed report gets 400 whoever sends it.
    const auto value = check_value(ValueKind::Float, *text);
    if (!value) return refuse(400, "malformed Profit");
    auto access = owner_write(form, context, tx);
    if (!access.ok()) return access.refusal;
    store_profit(tx, *access.player, *value, context.now);
    return reply_text("1");
  }
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(mirrored(tx, *access.player, keys::kProfitInformation, ValueKind::Float));
}

HandlerReply open_course(const RequestForm&, const RequestContext& context, StorageTx& tx) {
  const double course = setting_int(tx, OperatorSetting::Course);
  const double drift = setting_int(tx, OperatorSetting::CourseDrift);
  // setting_int applies no range, and 0 hours would make the phase divide by zero.
  const double hours = std::max(1, setting_int(tx, OperatorSetting::CourseDriftHours));
  // A slow swing around the set rate, the same for every player at a given moment.
  const double phase = 2.0 * std::numbers::pi * static_cast<double>(context.now) / (hours * 3600.0);
  // With course 1000, drift 10 and 24 hours, a time of 0 gives 1000, 21600 seconds (a quarter
  // turn) gives 1100 and 64800 gives 900.
  const double value = course * (1.0 + drift / 100.0 * std::sin(phase));
  // A rate near the int32 maximum can swing past it, and casting such a double to int32 is
  // undefined, so the clamp must come before the cast.
  const double clamped = std::clamp(std::round(value), 0.0,
                                    static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  return reply_text(int_text(static_cast<std::int32_t>(clamped)));
}

// The house upload and the company registration share a path; the fields tell them apart.
HandlerReply house_balance(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  // Must stay ahead of owner_write, or a registration would go through the upload's access check
  // and field writes.
  if (form.text(fields::kCompanyName)) return register_company(form, context, tx);
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  if (auto refusal = write_fields(form, *access.player, tx)) return *refusal;
  return reply_text("1");
}

}  // namespace homerig
