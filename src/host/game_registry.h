#pragma once
// Every component type of the game, registered room by room.

#include "engine/schema.h"

namespace homerig {

// Registers every game component; each name once (a second registration of a name is a bug and
// stops the program).
void register_game_components(Registry& registry);

}  // namespace homerig
