#include "ui/game_registry.h"

namespace homerig {

void register_net(Registry& registry) { (void)registry; }

}  // namespace homerig
