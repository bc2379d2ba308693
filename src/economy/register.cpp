/*
 * Adds economy components such as Profit and Balance to a registry, each under a string equal to
 * its class name; register_rigs does the same for the shop offers and the bank.
 */
#include "economy/away.h"
#include "economy/balance_displays.h"
#include "economy/pc_screen.h"
#include "economy/profit.h"
#include "economy/promo_code.h"
#include "ui/game_registry.h"

namespace homerig {

void register_economy(Registry& r) {
  r.add<Profit>("Profit");
  r.add<Aimation_Manager_Text>("Aimation_Manager_Text");
  r.add<Balance>("Balance");
  r.add<Balance_Dollars>("Balance_Dollars");
  r.add<ProfitSecShow>("ProfitSecShow");
  r.add<ProfitShow>("ProfitShow");
  r.add<Away_profit>("Away_profit");
  r.add<Starts>("Starts");
  r.add<CheckPomocode>("CheckPomocode");
}

}  // namespace homerig
