#pragma once
// A screen as its file defines it, checked once by the loader against the component registry:
// the objects, and the components with every field already in the form its schema takes, so
// opening the screen reads no file format.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/schema.h"
#include "engine/screen_object.h"

namespace homerig {

// The canvas every screen is laid out on, in canvas units; hosts scale it to their window.
inline constexpr int kScreenWidth = 540;
inline constexpr int kScreenHeight = 960;

// A field the screen file sets.
struct FieldDef {
  std::string name;
  std::size_t spec = 0;  // the field's place in its component type's schema
  FieldValue value;
};

struct ComponentDef {
  std::string id;
  std::string type;
  std::vector<FieldDef> fields;  // only those the file sets, in name order

  const FieldDef* field(std::string_view name) const;
};

struct ScreenDef {
  int index = 0;
  std::string name;
  std::string file;  // where it was loaded from, for messages
  std::vector<ObjectDef> objects;
  std::vector<ComponentDef> components;
  // Every object's slot by its id, and every component's place in `components` by its id.
  std::map<std::string, std::size_t, std::less<>> object_slots;
  std::map<std::string, std::size_t, std::less<>> component_places;

  // The id of the object in `slot`, empty when there is none. Walks every id: for checks and
  // messages, not for opening a screen.
  std::string_view object_id(ObjectSlot slot) const;
};

}  // namespace homerig
