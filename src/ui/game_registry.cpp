/*
 * Runs the subsystems' registrars one after another on the one registry it is given.
 */
#include "ui/game_registry.h"

namespace homerig {

void register_game_components(Registry& registry) {
  register_economy(registry);
  register_rigs(registry);
  register_finance(registry);
  register_net(registry);
  register_social(registry);
  register_ui(registry);
}

}  // namespace homerig
