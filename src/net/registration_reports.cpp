/*
 * Gathers the player's progress from the preference store and posts it as text fields. Inf sends
 * flags, component levels and balances without asking first, while GetInformationOnce asks the
 * server whether the information is needed and sends it only if the answer is not "1". Both copy
 * store values into their own fields before building the request, so those fields show what was
 * last gathered. Failed requests are logged and not repeated within the same opening.
 */
#include "net/registration_reports.h"

#include "engine/pref_store.h"
#include "net/account_lines.h"
#include "wire/endpoints.h"
#include "wire/index.h"
#include "wire/keys.h"
#include "wire/state_report.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

// Tiers count from 1 and the array from 0, so the level of tier 1 lands in slot 0 and that of tier
// kTierCount in the last slot filled.
TierValues tier_values(const PrefStore& st, keys::Part part) {
  TierValues values{};
  for (int tier = 1; tier <= keys::kTierCount; ++tier)
    values[index_of(tier - 1)] = st.ReadInt(keys::part_level(part, tier));
  return values;
}

}  // namespace

void Inf::describe(Schema<Inf>& s) {
  s.field("PC", &Inf::PC)
      .field("CPU", &Inf::CPU)
      .field("motherboard", &Inf::motherboard)
      .field("powersupply", &Inf::powersupply)
      .field("graphiccard", &Inf::graphiccard)
      .field("upgrades", &Inf::upgrades)
      .field("code", &Inf::code)
      .field("balance", &Inf::balance)
      .field("balancebit", &Inf::balancebit)
      .field("profit", &Inf::profit)
      .field("answer", &Inf::answer);
}

void Inf::on_open() {
  // SendEmail sets this key once the server answers "1", so until then no report goes out under a
  // code that is not yet acknowledged.
  if (store().ReadInt(keys::kTutorialEmail) == 0) return;
  start(report());
}

void Inf::build_strings() {
  const PrefStore& st = store();
  PcFlags flags;
  for (int tier = 1; tier <= keys::kTierCount; ++tier)
    flags.tiers[index_of(tier - 1)] = st.ReadInt(keys::pc(tier));
  for (int n = 1; n <= kReportedHouses; ++n)
    flags.houses[index_of(n - 1)] = st.ReadInt(keys::house(n));
  PC = pc_flags_text(flags);
  CPU = dash_text(tier_values(st, keys::Part::CPU));
  motherboard = dash_text(tier_values(st, keys::Part::MotherBoard));
  powersupply = dash_text(tier_values(st, keys::Part::PowerSupply));
  graphiccard = dash_text(tier_values(st, keys::Part::GraphicCard));
  // Must come last: it is built from the four strings assigned just above, and an earlier call
  // would use the levels of the previous opening.
  upgrades = upgrades_text({CPU, motherboard, powersupply, graphiccard});
}

Flow Inf::report() {
  const PrefStore& st = store();
  // The values are taken before the post, so a download that changes the store while the reply is
  // awaited shows up only in the next report.
  code = st.ReadInt(keys::kCode);
  balance = st.ReadInt(keys::kBalanceDollars);
  balancebit = st.ReadFloat(keys::kBalance);
  profit = st.ReadFloat(keys::kProfitSec);
  build_strings();
  ServerRequest request{
      std::string(paths::kAddUser),
      HttpMethod::Post,
      {fields::kCode.with(int_text(code)), fields::kPcFlags.with(PC),
       fields::kUpgrades.with(upgrades), fields::kStarredDollars.with(starred(int_text(balance))),
       fields::kStarredBitcoin.with(starred(float_text(balancebit, decimal()))),
       fields::kProfit.with(float_text(profit, decimal()))}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kErrorPrefix, reply.error));
    co_return;
  }
  // The reply is kept as text and nothing here acts on it; after a failed request the field still
  // holds the previous answer.
  answer = reply.text;
}

void GetInformationOnce::describe(Schema<GetInformationOnce>& s) {
  s.field("name", &GetInformationOnce::name)
      .field("code", &GetInformationOnce::code)
      .field("profit", &GetInformationOnce::profit)
      .field("bit", &GetInformationOnce::bit)
      .field("balance", &GetInformationOnce::balance)
      .field("pc", &GetInformationOnce::pc)
      .field("house", &GetInformationOnce::house)
      .field("cpu", &GetInformationOnce::cpu)
      .field("power", &GetInformationOnce::power)
      .field("motherboard", &GetInformationOnce::motherboard)
      .field("graphic", &GetInformationOnce::graphic);
}

void GetInformationOnce::on_open() { start(check_then_report()); }

// Sends up to two requests in strict order: the report is built only after the check has succeeded
// with an answer other than "1". An error on the check ends the flow, so nothing is reported on a
// guess.
Flow GetInformationOnce::check_then_report() {
  PrefStore& st = store();
  Reply checked = co_await post(code_request(paths::kCheckInf, st.ReadInt(keys::kCode)));
  if (!checked.ok()) {
    log(error_line(kErrorPrefix, checked.error));
    co_return;
  }
  if (token_is(checked.text, "1")) {
    // A successful report does not set this key itself; it is written when a later opening asks
    // again and the server answers "1".
    st.WriteInt(keys::kTutorialInf, 1);
    co_return;
  }
  // The report's values are those of the moment the check came back, not of the opening.
  name = st.ReadString(keys::kName);
  code = st.ReadInt(keys::kCode);
  profit = st.ReadFloat(keys::kProfitSec);
  bit = st.ReadFloat(keys::kBalance);
  balance = st.ReadInt(keys::kBalanceDollars);
  // The tier has to be settled before the four level reads below, which use it to form their keys:
  // with pc at 3, they read the levels stored for tier 3.
  pc = reported_tier(st, pc);
  house = reported_house(st, house);
  cpu = st.ReadInt(keys::part_level(keys::Part::CPU, pc));
  power = st.ReadInt(keys::part_level(keys::Part::PowerSupply, pc));
  motherboard = st.ReadInt(keys::part_level(keys::Part::MotherBoard, pc));
  graphic = st.ReadInt(keys::part_level(keys::Part::GraphicCard, pc));
  const char sep = decimal();
  // The two fan values and the old profit have no field of their own and are read straight from
  // the store. Nothing is awaited between the first read and this point, so the report describes a
  // single moment.
  ServerRequest report{
      std::string(paths::kGetInformationOnce),
      HttpMethod::Post,
      {fields::kName.with(name), fields::kCode.with(int_text(code)),
       fields::kProfit.with(float_text(profit, sep)), fields::kBitcoin.with(float_text(bit, sep)),
       fields::kBalance.with(int_text(balance)), fields::kPc.with(int_text(pc)),
       fields::kHouse.with(int_text(house)), fields::kCpu.with(int_text(cpu)),
       fields::kPower.with(int_text(power)), fields::kMotherboard.with(int_text(motherboard)),
       fields::kGraphic.with(int_text(graphic)),
       fields::kFanUpgrade.with(int_text(st.ReadInt(keys::kFanUpgrade))),
       fields::kFanTimer.with(int_text(st.ReadInt(keys::kFanTimer))),
       fields::kProfitOld.with(float_text(st.ReadFloat(keys::kProfitOld), sep))}};
  Reply reported = co_await post(std::move(report));
  if (!reported.ok()) log(error_line(kFixedErrorPrefix, reported.error));
}

}  // namespace homerig
