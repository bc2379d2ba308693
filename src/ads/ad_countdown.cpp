#include "ads/ad_countdown.h"

#include <algorithm>
#include <cmath>

#include "common/request_lines.h"
#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

float count_down_ad(PrefStore& store, float dt) {
  const float left = store.ReadFloat(keys::kTimerAd) - dt;
  store.WriteFloat(keys::kTimerAd, left);
  return left;
}

std::string ad_notice_text(float countdown) {
  // nearbyint rounds half to even in the default rounding mode; the integer drops a minus zero.
  // The clamp keeps a countdown run down to minus infinity inside the integer's range.
  const double rounded = std::nearbyint(std::clamp(static_cast<double>(countdown), -1e15, 1e15));
  const auto whole = static_cast<long long>(rounded);
  return "Ad will play after " + std::to_string(whole);
}

Flow AdComponent::ask_ads_off(bool log_stored) {
  PrefStore& st = store();
  Reply reply = co_await post(code_request(paths::kGetAds, st.ReadInt(keys::kCode)));
  if (!reply.ok()) {
    log(error_line(kFixedErrorPrefix, reply.error));
    co_return;
  }
  st.WriteInt(keys::kStopAds, token_is(reply.text, "1") ? 1 : 0);
  if (log_stored) log(int_text(st.ReadInt(keys::kStopAds)));
}

}  // namespace homerig
