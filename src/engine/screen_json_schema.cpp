/*
 * Builds the JSON Schema as a tree of json values and returns it as text. Each registered type
 * becomes one if/then condition through component_schema, which describes its fields with
 * field_schema; the object, style and colour parts do not depend on the registry. The parts end up
 * under "definitions" and point at one another through ref, which is how an object can hold child
 * objects of its own form.
 */
#include "engine/screen_json_schema.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/screen_def.h"

namespace homerig {

namespace {

using nlohmann::json;

// The name must be a key of "definitions" in screen_json_schema, or the reference leads nowhere:
// "style" becomes "#/definitions/style".
json ref(const char* name) { return {{"$ref", std::string("#/definitions/") + name}}; }

json field_schema(const FieldSpec& field) {
  const std::string kind(field_kind_name(field.kind));
  json s;
  switch (field.kind) {
    case FieldKind::Int:
      // The bounds are those of the int32_t an Int field is stored in, so 2147483648 is flagged.
      s = {{"type", "integer"},
           {"minimum", std::numeric_limits<std::int32_t>::min()},
           {"maximum", std::numeric_limits<std::int32_t>::max()}};
      break;
    case FieldKind::Float:
      s = {{"type", "number"}};
      break;
    case FieldKind::Text:
      s = {{"type", "string"}};
      break;
    case FieldKind::Object:
    case FieldKind::TextObject:
    case FieldKind::Input:
    case FieldKind::Bar:
    case FieldKind::Body:
      // A reference is written as an object's id, so it may not be empty; entries of a list,
      // below, have no such limit.
      s = {{"type", "string"}, {"minLength", 1}};
      break;
    case FieldKind::ObjectList:
      s = {{"type", "array"}, {"items", {{"type", "string"}}}};
      break;
  }
  // Set after the switch because each case replaces the whole value.
  s["description"] = kind;
  return s;
}

json component_schema(const ComponentType& type) {
  // Starts as an empty object so that a type without fields gives {} for "properties", not null.
  json fields = json::object();
  for (const FieldSpec& f : type.fields) fields[f.name] = field_schema(f);
  std::string ops;
  for (const OpSpec& op : type.ops) ops += (ops.empty() ? "" : ", ") + op.name;
  json then = {{"properties",
                {{"fields",
                  {{"type", "object"}, {"properties", fields}, {"additionalProperties", false}}}}}};
  if (!ops.empty()) then["description"] = type.name + " operations: " + ops;
  // "if" also holds when "type" is absent, but such a component already fails the "required" list
  // in screen_json_schema.
  return {{"if", {{"properties", {{"type", {{"const", type.name}}}}}}}, {"then", then}};
}

json object_schema() {
  json kinds = json::array({"panel", "text", "button", "input", "bar", "image", "body"});
  json number = {{"type", "number"}};
  json pair = {{"type", "array"}, {"items", number}, {"minItems", 2}, {"maxItems", 2}};
  // Exactly one dot with text on both sides: "profit.Tap" matches, "profit" and "a.b.c" do not.
  json binding = {{"type", "string"},
                  {"pattern", "^[^.]+\\.[^.]+$"},
                  {"description", "component-id.Operation"}};
  json properties = {
      {"id", {{"type", "string"}, {"minLength", 1}}},
      {"kind", {{"enum", kinds}}},
      {"text", {{"type", "string"}}},
      {"image", {{"type", "string"}, {"description", "assets/images/<image>.png"}}},
      {"rect",
       {{"type", "array"},
        {"items", number},
        {"minItems", 4},
        {"maxItems", 4},
        {"description", "[x, y, width, height] on the " + std::to_string(kScreenWidth) + " x " +
                            std::to_string(kScreenHeight) +
                            " canvas; a child's is relative to its panel"}}},
      {"visible", {{"type", "boolean"}}},
      {"fill", number},
      {"on_tap", binding},
      {"on_edit", binding},
      {"children", {{"type", "array"}, {"items", ref("object")}}},
      {"style", ref("style")},
      {"body", {{"enum", {"static", "kinematic", "dynamic"}}}},
      {"position", pair},
      {"size", pair},
      {"velocity", pair},
      {"mass", {{"type", "number"}, {"exclusiveMinimum", 0}}},
      {"gravity_scale", number},
      {"sensor", {{"type", "boolean"}}},
      {"template", {{"type", "boolean"}}},
  };
  // Keys are not tied to the kind: "mass" on a text object passes here, while a key not listed
  // above is refused.
  return {{"type", "object"},
          {"required", {"id", "kind"}},
          {"properties", properties},
          {"additionalProperties", false}};
}

json style_schema() {
  json colour = ref("colour");
  return {{"type", "object"},
          {"properties",
           {{"color", colour},
            {"background", colour},
            {"border", colour},
            {"bar_color", colour},
            {"font_size", {{"type", "number"}, {"minimum", 6}, {"maximum", 200}}},
            {"radius", {{"type", "number"}, {"minimum", 0}}},
            {"align", {{"enum", {"left", "center", "right"}}}},
            {"wrap", {{"type", "boolean"}}},
            {"key", {{"type", "string"}, {"minLength", 1}}},
            {"keyboard", {{"enum", {"text", "numeric"}}}},
            {"unit", {{"type", "string"}, {"minLength", 1}}}}},
          {"additionalProperties", false}};
}

json colour_schema() {
  json part = {{"type", "number"}, {"minimum", 0}, {"maximum", 255}};
  // A string and an array can never both match, so oneOf holds for either form. "#ff8800" passes
  // and "#f80" does not; an array needs three or four parts, and fractions are allowed.
  return {{"oneOf",
           {{{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}},
            {{"type", "array"}, {"items", part}, {"minItems", 3}, {"maxItems", 4}}}},
          {"description", "\"#rrggbb\", \"#rrggbbaa\", [r, g, b] or [r, g, b, a]"}};
}

}  // namespace

std::string screen_json_schema(const Registry& registry) {
  json types = json::array();
  json conditions = json::array();
  for (const auto& [name, type] : registry.types()) {
    types.push_back(name);
    conditions.push_back(component_schema(type));
  }
  // "fields" is only required to be an object here; its keys and values are checked by the
  // condition in "allOf" whose type name matches.
  json component = {{"type", "object"},
                    {"required", {"id", "type"}},
                    {"properties",
                     {{"id", {{"type", "string"}, {"minLength", 1}}},
                      {"type", {{"enum", types}}},
                      {"fields", {{"type", "object"}}}}},
                    {"additionalProperties", false},
                    {"allOf", conditions}};
  json screen = {{"type", "object"},
                 {"required", {"index", "name"}},
                 {"properties",
                  {{"index", {{"type", "integer"}, {"minimum", 0}, {"maximum", 100000}}},
                   {"name", {{"type", "string"}}},
                   {"objects", {{"type", "array"}, {"items", ref("object")}}},
                   {"components", {{"type", "array"}, {"items", ref("component")}}}}},
                 {"additionalProperties", false}};
  // json::array is spelled out because a braced list of one string can become the bare string,
  // while "required" must be an array.
  json several = {{"type", "object"},
                  {"required", json::array({"screens"})},
                  {"properties", {{"screens", {{"type", "array"}, {"items", ref("screen")}}}}},
                  {"additionalProperties", false}};
  // No file fits both forms: a screen needs "index" and "name" and allows no "screens", and the
  // other form allows nothing else.
  json schema = {{"$schema", "http://json-schema.org/draft-07/schema#"},
                 {"title", "homerig screen file"},
                 {"oneOf", {ref("screen"), several}},
                 {"definitions",
                  {{"screen", screen},
                   {"object", object_schema()},
                   {"style", style_schema()},
                   {"colour", colour_schema()},
                   {"component", component}}}};
  // Object keys are kept sorted by the json type, so the same registry gives the same text each
  // time.
  return schema.dump(2) + "\n";
}

}  // namespace homerig
