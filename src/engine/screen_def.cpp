/*
 * Scans a component's set fields by name and turns a slot back into its id, a view of the map's
 * key that must not outlive the ScreenDef.
 */
#include "engine/screen_def.h"

namespace homerig {

const FieldDef* ComponentDef::field(std::string_view name) const {
  for (const FieldDef& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

std::string_view ScreenDef::object_id(ObjectSlot slot) const {
  for (const auto& [id, index] : object_slots)
    if (index == slot.index) return id;
  return {};
}

}  // namespace homerig
