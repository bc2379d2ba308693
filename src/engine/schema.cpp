/*
 * Finds component types, fields and operations by name, and puts schemas into words. Schema calls
 * field() and op() while a type is still being declared, to refuse a repeated name. A lookup
 * returns a pointer into the type or registry itself, null for an unknown name.
 */
#include "engine/schema.h"

namespace homerig {

std::string_view field_kind_name(FieldKind kind) {
  switch (kind) {
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::Text:
      return "text";
    case FieldKind::Object:
      return "object reference";
    case FieldKind::TextObject:
      return "text reference";
    case FieldKind::Input:
      return "input reference";
    case FieldKind::Bar:
      return "bar reference";
    case FieldKind::ObjectList:
      return "list of references";
    case FieldKind::Body:
      return "body reference";
  }
  // Reached only by a value outside the enum, since every kind returns above.
  return "?";
}

// The true kinds are those whose FieldSpec gets a detach function from Schema, so a new kind must
// agree in both places.
bool is_reference(FieldKind kind) {
  switch (kind) {
    case FieldKind::Object:
    case FieldKind::TextObject:
    case FieldKind::Input:
    case FieldKind::Bar:
    case FieldKind::ObjectList:
    case FieldKind::Body:
      return true;
    case FieldKind::Int:
    case FieldKind::Float:
    case FieldKind::Text:
      return false;
  }
  return false;
}

const FieldSpec* ComponentType::field(std::string_view n) const {
  for (const FieldSpec& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpSpec* ComponentType::op(std::string_view n) const {
  for (const OpSpec& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const ComponentType* Registry::find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::string Registry::describe_all() const {
  std::string out;
  // The map is ordered, so types come out sorted by name; fields and operations keep their
  // declaration order.
  for (const auto& [name, type] : types_) {
    out += name;
    if (type.long_lived) out += " (long-lived)";
    out += "\n";
    for (const FieldSpec& f : type.fields) {
      out += "  field ";
      out += f.name;
      out += ": ";
      out += field_kind_name(f.kind);
      out += "\n";
    }
    for (const OpSpec& o : type.ops) out += "  operation " + o.name + "\n";
  }
  return out;
}

}  // namespace homerig
