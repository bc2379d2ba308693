#include "economy/promo_code.h"

#include <array>
#include <string_view>

#include "common/amounts.h"
#include "engine/pref_store.h"
#include "engine/settings.h"
#include "wire/keys.h"

namespace homerig {

namespace {
struct PromoCode {
  SettingId setting;
  float reward;
};
constexpr std::array<PromoCode, 4> kPromoCodes{{{SettingId::PromoCode1, 1000.0f},
                                                {SettingId::PromoCode2, 2500.0f},
                                                {SettingId::PromoCode3, 10000.0f},
                                                {SettingId::PromoCode4, 1000000000.0f}}};
}  // namespace

void CheckPomocode::describe(Schema<CheckPomocode>& s) {
  s.field("Field", &CheckPomocode::Field)
      .field("Status", &CheckPomocode::Status)
      .field("Delta", &CheckPomocode::Delta);
  s.op("Exchange", &CheckPomocode::Exchange);
}

void CheckPomocode::Exchange() {
  const std::string& typed = Field.text();
  float paid = 0.0f;
  bool matched = false;
  for (const PromoCode& code : kPromoCodes) {
    const std::string& configured = ctx().settings->get(code.setting);
    // An empty setting is a code that does not exist, so an empty field never matches.
    if (configured.empty() || typed != configured) continue;
    PrefStore& st = store();
    st.WriteFloat(keys::kBalance, st.ReadFloat(keys::kBalance) + code.reward);
    paid += code.reward;
    matched = true;
  }
  if (!matched) {
    Status.set_text(typed.empty() ? "Type a promo code first" : "This code is not valid");
    return;
  }
  Status.set_text("Code accepted");
  delta_.show(Delta, bitcoin_change_text(paid, decimal()), *ctx().timers);
}

}  // namespace homerig
