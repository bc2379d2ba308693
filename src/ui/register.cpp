/*
 * Pairs four UI component types with their registry names, each spelled exactly like its class.
 */
#include "ui/change_scene.h"
#include "ui/fx.h"
#include "ui/game_registry.h"
#include "ui/part_level.h"
#include "ui/player_code.h"

namespace homerig {

void register_ui(Registry& r) {
  r.add<ChangeScene>("ChangeScene");
  r.add<Player_Code>("Player_Code");
  r.add<Fx>("Fx");
  r.add<Part_Level>("Part_Level");
}

}  // namespace homerig
