/*
 * Adds the money transfer component to the registry under its class name.
 */
#include "social/friends_send_money.h"
#include "ui/game_registry.h"

namespace homerig {

void register_social(Registry& r) { r.add<Friends_Send_Money>("Friends_Send_Money"); }

}  // namespace homerig
