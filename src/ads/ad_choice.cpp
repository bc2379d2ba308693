/*
 * Two components linked only by the stored kAds value: one writes the server's integer there, the
 * other reads it once on opening to show one list and hide the other. A reply that comes after
 * that reading shows only at a later opening.
 */
#include "ads/ad_choice.h"

#include "ads/ad_countdown.h"
#include "common/fetch_int.h"
#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void WhichAD::describe(Schema<WhichAD>&) {}

void WhichAD::on_open() {
  // Written before the request starts, so the countdown restarts even when the server gives no
  // usable answer.
  store().WriteFloat(keys::kTimerAd, kAdPeriod);
  start(ask_network());
}

Flow WhichAD::ask_network() {
  ServerRequest request{std::string(paths::kOpenAd), HttpMethod::Get, {}};
  const auto network = co_await fetch_int(ctx(), std::move(request), kErrorPrefix);
  if (!network) co_return;
  store().WriteInt(keys::kAds, *network);
}

void AdChanger::describe(Schema<AdChanger>& s) {
  s.field("First", &AdChanger::First).field("Second", &AdChanger::Second);
}

void AdChanger::on_open() {
  const bool second = store().ReadInt(keys::kAds) == 1;
  for (const ObjectRef& o : First) o.set_shown(!second);
  for (const ObjectRef& o : Second) o.set_shown(second);
}

}  // namespace homerig
