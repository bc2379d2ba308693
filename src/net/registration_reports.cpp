#include "net/registration_reports.h"

#include "net/account_lines.h"
#include "net/value_text.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace homerig {

namespace {

constexpr int kReportedHouses = 3;

// The levels of one component for tiers 1..20, joined by "-".
std::string levels_text(const PrefStore& st, keys::Part part) {
  std::string out;
  for (int tier = 1; tier <= keys::kTierCount; ++tier) {
    if (tier > 1) out += '-';
    out += int_text(st.ReadInt(keys::part_level(part, tier)));
  }
  return out;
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
  if (store().ReadInt(keys::kTutorialEmail) == 0) return;
  start(report());
}

void Inf::build_strings() {
  const PrefStore& st = store();
  PC.clear();
  for (int tier = 1; tier <= keys::kTierCount; ++tier) {
    if (tier > 1) PC += '-';
    PC += int_text(st.ReadInt(keys::pc(tier)));
  }
  PC += "*-";
  for (int n = 1; n <= kReportedHouses; ++n) {
    if (n > 1) PC += '-';
    PC += int_text(st.ReadInt(keys::house(n)));
  }
  PC += '*';
  CPU = levels_text(st, keys::Part::CPU);
  motherboard = levels_text(st, keys::Part::MotherBoard);
  powersupply = levels_text(st, keys::Part::PowerSupply);
  graphiccard = levels_text(st, keys::Part::GraphicCard);
  upgrades = "CPU " + CPU + " motherboard " + motherboard + " powersupply " + powersupply +
             " graphiccard " + graphiccard + "*";
}

Flow Inf::report() {
  const PrefStore& st = store();
  code = st.ReadInt(keys::kCode);
  balance = st.ReadInt(keys::kBalanceDollars);
  balancebit = st.ReadFloat(keys::kBalance);
  profit = st.ReadFloat(keys::kProfitSec);
  build_strings();
  ServerRequest request{"/Users/AddUser.php",
                        HttpMethod::Post,
                        {{"code", int_text(code)},
                         {"pc", PC},
                         {"upgrades", upgrades},
                         {"money", int_text(balance) + "*"},
                         {"bitcoin", float_text(balancebit, decimal()) + "*"},
                         {"profit", float_text(profit, decimal())}}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kErrorPrefix, reply.error));
    co_return;
  }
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

Flow GetInformationOnce::check_then_report() {
  PrefStore& st = store();
  ServerRequest check{
      "/Check_inf.php", HttpMethod::Post, {{"code", int_text(st.ReadInt(keys::kCode))}}};
  Reply checked = co_await post(std::move(check));
  if (!checked.ok()) {
    log(error_line(kErrorPrefix, checked.error));
    co_return;
  }
  if (token_is(checked.text, "1")) {
    st.WriteInt(keys::kTutorialInf, 1);
    co_return;
  }
  // The report's values are those of the moment the check came back, not of the opening.
  name = st.ReadString(keys::kName);
  code = st.ReadInt(keys::kCode);
  profit = st.ReadFloat(keys::kProfitSec);
  bit = st.ReadFloat(keys::kBalance);
  balance = st.ReadInt(keys::kBalanceDollars);
  pc = reported_tier(st, pc);
  house = reported_house(st, house);
  cpu = st.ReadInt(keys::part_level(keys::Part::CPU, pc));
  power = st.ReadInt(keys::part_level(keys::Part::PowerSupply, pc));
  motherboard = st.ReadInt(keys::part_level(keys::Part::MotherBoard, pc));
  graphic = st.ReadInt(keys::part_level(keys::Part::GraphicCard, pc));
  const char sep = decimal();
  ServerRequest report{"/GetInformationOnce.php",
                       HttpMethod::Post,
                       {{"name", name},
                        {"code", int_text(code)},
                        {"profit", float_text(profit, sep)},
                        {"bitcoin", float_text(bit, sep)},
                        {"balance", int_text(balance)},
                        {"pc", int_text(pc)},
                        {"house", int_text(house)},
                        {"cpu", int_text(cpu)},
                        {"power", int_text(power)},
                        {"motherboard", int_text(motherboard)},
                        {"graphic", int_text(graphic)},
                        {"fanupgrade", int_text(st.ReadInt(keys::kFanUpgrade))},
                        {"fan_timer", int_text(st.ReadInt(keys::kFanTimer))},
                        {"profitold", float_text(st.ReadFloat(keys::kProfitOld), sep)}}};
  Reply reported = co_await post(std::move(report));
  if (!reported.ok()) log(error_line(kFixedErrorPrefix, reported.error));
}

}  // namespace homerig
