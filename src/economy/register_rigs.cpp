#include "ui/game_registry.h"

namespace homerig {

void register_rigs(Registry& registry) { (void)registry; }

}  // namespace homerig
