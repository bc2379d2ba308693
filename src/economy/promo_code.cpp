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
  for (const PromoCode& code : kPromoCodes) {
    const std::string& configured = ctx().settings->get(code.setting);
    // An empty setting is a code that does not exist, so an empty field never matches.
    if (configured.empty() || typed != configured) continue;
    PrefStore& st = store();
    // Kept by the code's text, not its slot: a code the operator replaces pays afresh.
    const std::string used = keys::promo_used(configured);
    if (st.ReadInt(used) != 0) {
      Status.set_text("This code was already used");
      return;
    }
    st.WriteInt(used, 1);
    st.WriteFloat(keys::kBalance, st.ReadFloat(keys::kBalance) + code.reward);
    Status.set_text("Code accepted");
    delta_.show(Delta, bitcoin_change_text(code.reward, decimal()), *ctx().timers);
    return;
  }
  Status.set_text(typed.empty() ? "Type a promo code first" : "This code is not valid");
}

}  // namespace homerig
