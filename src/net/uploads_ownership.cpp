/*
 * Posts what the player owns in two on-demand messages, each sent only when a player code exists.
 * A send first settles the house or tier to report and keeps it in the component's field, then
 * builds the whole request from the store, and only then waits for the reply. The reply's content
 * is not used; a failure is just logged.
 */
#include "net/uploads_ownership.h"

#include "common/mirror_request.h"
#include "engine/pref_store.h"
#include "net/account_lines.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Get_House_balance::describe(Schema<Get_House_balance>& s) {
  s.field("house", &Get_House_balance::house);
  s.op("Click", &Get_House_balance::Click);
}

void Get_House_balance::Click() {
  if (has_player_code(store())) start(upload());
}

Flow Get_House_balance::upload() {
  const PrefStore& st = store();
  // Stored in the field before the request is built, so the message and the next call's fallback
  // agree.
  house = reported_house(st, house);
  ServerRequest request{std::string(paths::kGetHouseBalance),
                        HttpMethod::Post,
                        {fields::kCode.with(int_text(st.ReadInt(keys::kCode))),
                         fields::kBalance.with(int_text(st.ReadInt(keys::kBalanceDollars))),
                         fields::kHouse.with(int_text(house))}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

void Get_PC_Up_money_profit::describe(Schema<Get_PC_Up_money_profit>& s) {
  s.field("pc", &Get_PC_Up_money_profit::pc);
  s.op("click", &Get_PC_Up_money_profit::click);
}

// Opening the screen goes through the same player-code check as a tap.
void Get_PC_Up_money_profit::on_open() { click(); }

void Get_PC_Up_money_profit::click() {
  if (has_player_code(store())) start(upload());
}

Flow Get_PC_Up_money_profit::upload() {
  const PrefStore& st = store();
  pc = reported_tier(st, pc);
  // Reads `pc` when called, so the tier must be settled first: with `pc` at 2, all four levels
  // come from tier 2's keys.
  auto level = [&st, this](keys::Part part) {
    return int_text(st.ReadInt(keys::part_level(part, pc)));
  };
  ServerRequest request{
      std::string(paths::kGetPcUp),
      HttpMethod::Post,
      {fields::kCode.with(int_text(st.ReadInt(keys::kCode))),
       fields::kProfit.with(float_text(st.ReadFloat(keys::kProfitSec), decimal())),
       fields::kBalance.with(int_text(st.ReadInt(keys::kBalanceDollars))),
       fields::kPc.with(int_text(pc)), fields::kCpu.with(level(keys::Part::CPU)),
       fields::kPower.with(level(keys::Part::PowerSupply)),
       fields::kMotherboard.with(level(keys::Part::MotherBoard)),
       fields::kGraphic.with(level(keys::Part::GraphicCard))}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

}  // namespace homerig
