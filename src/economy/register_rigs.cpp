#include "economy/buy_upgrade.h"
#include "economy/cooler.h"
#include "economy/home_screens.h"
#include "economy/owned_markers.h"
#include "economy/property_offers.h"
#include "finance/bank.h"
#include "finance/bank_animation.h"
#include "ui/game_registry.h"

namespace homerig {

// The bank's components register here with the rigs: their debts are the running cost of the
// PCs and houses sold by the components above.
void register_rigs(Registry& r) {
  r.add<BuyUpgrade>("BuyUpgrade");
  r.add<Cooler>("Cooler");
  r.add<Buy>("Buy");
  r.add<BuyHouse>("BuyHouse");
  r.add<BuyCar>("BuyCar");
  r.add<Checkbought>("Checkbought");
  r.add<CheckBought1>("CheckBought1");
  r.add<CheckHouse>("CheckHouse");
  r.add<CheckCar>("CheckCar");
  r.add<ChoosePC>("ChoosePC");
  r.add<Change_House>("Change_House");
  r.add<Property>("Property");
  r.add<Bank>("Bank");
  r.add<Bank_Animation>("Bank_Animation");
  r.add<Bank_Animation_Close>("Bank_Animation_Close");
}

}  // namespace homerig
