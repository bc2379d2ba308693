#include "ui/change_scene.h"
#include "ui/game_registry.h"

namespace homerig {

void register_ui(Registry& r) { r.add<ChangeScene>("ChangeScene"); }

}  // namespace homerig
