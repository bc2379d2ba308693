#pragma once
// A JSON Schema of screen files, for editors: every object key, style key and colour form, and
// for each component type its fields with the JSON type of their kind (`homerig --schemas --json`).

#include <string>

#include "engine/schema.h"

namespace homerig {

// JSON Schema (draft-07) of a screen file holding one screen or {"screens": [...]}, with the
// component types of `registry`. What a schema cannot say (that a reference names an object of
// the same screen, that "on_tap" names a component's operation) is left to `--check-screens`.
std::string screen_json_schema(const Registry& registry);

}  // namespace homerig
