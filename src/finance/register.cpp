#include "ui/game_registry.h"

namespace homerig {

void register_finance(Registry& registry) { (void)registry; }

}  // namespace homerig
