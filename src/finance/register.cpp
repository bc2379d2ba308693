/*
 * Enters the two finance components and `Have`, from the exchange header, under their class names.
 */
#include "economy/exchange.h"
#include "finance/daily_reward.h"
#include "finance/work.h"
#include "ui/game_registry.h"

namespace homerig {

void register_finance(Registry& registry) {
  registry.add<Work>("Work");
  registry.add<Daily_Reward>("Daily_Reward");
  registry.add<Have>("Have");
}

}  // namespace homerig
