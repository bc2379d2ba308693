#include "handlers/access.h"
#include "handlers/handlers.h"
#include "handlers/operator_settings.h"
#include "wire/value_text.h"

namespace homerig {

HandlerReply ban(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(int_text(access.player->ban));
}

HandlerReply solution(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  // A fresh install's start screen asks for the sanction in the same moment as it sends its new
  // code's first message ("/CheckEm.php"), on another connection, so the question may come
  // first: a code nobody has claimed yet has no sanction, and telling so reveals nothing.
  if (const auto code = form.code(); code && !tx.player(*code)) return reply_text("0");
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(int_text(access.player->solution));
}

HandlerReply ban_real(const RequestForm&, const RequestContext&, StorageTx& tx) {
  return reply_text(setting_text(tx, OperatorSetting::BanReal));
}

HandlerReply get_ads(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(access.player->ads_off ? "1" : "0");
}

HandlerReply open_ad(const RequestForm&, const RequestContext&, StorageTx& tx) {
  return reply_text(setting_text(tx, OperatorSetting::AdsNetwork));
}

}  // namespace homerig
