#pragma once

#include "platform/schema.h"

namespace homerig {

// Each subsystem registers its components; register_game_components() registers them all.
void register_economy(Registry& registry);
void register_rigs(Registry& registry);
void register_finance(Registry& registry);
void register_net(Registry& registry);
void register_social(Registry& registry);
void register_ui(Registry& registry);
void register_game_components(Registry& registry);

}  // namespace homerig
