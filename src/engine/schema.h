#pragma once
// Component schemas: the fields a screen file may set and the operations it may bind, declared by
// each component class with member pointers, and the registry of every component type.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/component.h"
#include "engine/object_ref.h"
#include "wire/assert.h"

namespace homerig {

enum class FieldKind { Int, Float, Text, Object, TextObject, Input, Bar, ObjectList, Body };

std::string_view field_kind_name(FieldKind kind);

// True for the kinds whose values point at objects of the screen.
bool is_reference(FieldKind kind);

// A field value as the loader checked it against the field's kind: an int, a float or a text for
// those kinds, one slot for each reference kind, a list of slots for a list of references.
// References name objects by slot; the screen's live objects are only found when it opens.
using FieldValue =
    std::variant<std::int32_t, float, std::string, ObjectSlot, std::vector<ObjectSlot>>;

// The alternative of `v` that the field's kind stores.
template <class V>
const V& field_value(const FieldValue& v) {
  const V* value = std::get_if<V>(&v);
  HOMERIG_ASSERT(value, "a field value of another kind than its schema's");
  return *value;
}

struct FieldSpec {
  std::string name;
  FieldKind kind;
  // Sets the field of a component from a value of this kind; references are looked up in
  // `objects`, the open screen's.
  std::function<void(Component&, const FieldValue&, const SlotObjects& objects)> assign;
  // For the reference kinds: points the field (every entry of a list, which keeps its length) at
  // nothing, as a reference the file leaves out. Empty for the other kinds.
  std::function<void(Component&)> detach;
};

struct OpSpec {
  std::string name;
  std::function<void(Component&)> call;
};

struct ComponentType {
  std::string name;
  std::vector<FieldSpec> fields;
  std::vector<OpSpec> ops;
  std::function<std::unique_ptr<Component>()> make;
  // Survives screen changes (kept alive by the runtime once created).
  bool long_lived = false;
  // A screen holding one keeps the player busy (a game being played): ScreenControl::busy().
  bool busy = false;

  const FieldSpec* field(std::string_view n) const;
  const OpSpec* op(std::string_view n) const;
};

// Declares a component class's schema:
//   static void describe(Schema<Profit>& s) { s.field("timer", &Profit::timer); s.op("Tap",
//   &Profit::Tap); }
template <class T>
class Schema {
 public:
  explicit Schema(ComponentType& type) : type_(type) {}

  Schema& field(std::string name, std::int32_t T::*m) {
    return add(std::move(name), FieldKind::Int, m);
  }
  Schema& field(std::string name, float T::*m) { return add(std::move(name), FieldKind::Float, m); }
  Schema& field(std::string name, std::string T::*m) {
    return add(std::move(name), FieldKind::Text, m);
  }
  Schema& field(std::string name, ObjectRef T::*m) {
    return ref(std::move(name), FieldKind::Object, m);
  }
  Schema& field(std::string name, TextRef T::*m) {
    return ref(std::move(name), FieldKind::TextObject, m);
  }
  Schema& field(std::string name, InputRef T::*m) {
    return ref(std::move(name), FieldKind::Input, m);
  }
  Schema& field(std::string name, BarRef T::*m) { return ref(std::move(name), FieldKind::Bar, m); }
  Schema& field(std::string name, BodyRef T::*m) {
    check_new_field(name);
    type_.fields.push_back({std::move(name), FieldKind::Body,
                            [m](Component& c, const FieldValue& v, const SlotObjects& objects) {
                              objects.bind_body(static_cast<T&>(c).*m, field_value<ObjectSlot>(v));
                            },
                            [m](Component& c) { unbind_body(static_cast<T&>(c).*m); }});
    return *this;
  }
  Schema& field(std::string name, std::vector<ObjectRef> T::*m) {
    return list_field(std::move(name), [m](T& c) -> std::vector<ObjectRef>& { return c.*m; });
  }

  // A list-of-references field reached through an accessor (for arrays of lists).
  template <class Get>
  Schema& list_field(std::string name, Get get) {
    check_new_field(name);
    type_.fields.push_back({std::move(name), FieldKind::ObjectList,
                            [get](Component& c, const FieldValue& v, const SlotObjects& objects) {
                              get(static_cast<T&>(c)) =
                                  objects.refs(field_value<std::vector<ObjectSlot>>(v));
                            },
                            [get](Component& c) {
                              for (ObjectRef& r : get(static_cast<T&>(c))) r = ObjectRef();
                            }});
    return *this;
  }

  // An int or object-reference field reached through an accessor (for arrays of fields).
  template <class Get>
  Schema& int_at(std::string name, Get get) {
    check_new_field(name);
    type_.fields.push_back({std::move(name), FieldKind::Int,
                            [get](Component& c, const FieldValue& v, const SlotObjects&) {
                              get(static_cast<T&>(c)) = field_value<std::int32_t>(v);
                            }});
    return *this;
  }
  template <class Get>
  Schema& object_at(std::string name, Get get) {
    return ref_at<ObjectRef>(std::move(name), FieldKind::Object, get);
  }
  template <class Get>
  Schema& text_at(std::string name, Get get) {
    return ref_at<TextRef>(std::move(name), FieldKind::TextObject, get);
  }

  Schema& op(std::string name, void (T::*fn)()) {
    HOMERIG_ASSERT(!type_.op(name), type_.name + " declares operation \"" + name + "\" twice");
    type_.ops.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  // Marks the type as surviving screen changes.
  Schema& long_lived() {
    type_.long_lived = true;
    return *this;
  }
  // Marks a screen that holds the type as one the player is busy on.
  Schema& busy() {
    type_.busy = true;
    return *this;
  }

 private:
  // A second field of one name would never be set: the loader finds the first.
  void check_new_field(const std::string& name) const {
    HOMERIG_ASSERT(!type_.field(name), type_.name + " declares field \"" + name + "\" twice");
  }
  template <class V>
  Schema& add(std::string name, FieldKind kind, V T::*m) {
    check_new_field(name);
    type_.fields.push_back(
        {std::move(name), kind, [m](Component& c, const FieldValue& v, const SlotObjects&) {
           static_cast<T&>(c).*m = field_value<V>(v);
         }});
    return *this;
  }
  template <class R, class Get>
  Schema& ref_at(std::string name, FieldKind kind, Get get) {
    check_new_field(name);
    type_.fields.push_back({std::move(name), kind,
                            [get](Component& c, const FieldValue& v, const SlotObjects& objects) {
                              const ObjectRef r = objects.ref(field_value<ObjectSlot>(v));
                              get(static_cast<T&>(c)) = R(r.get(), r.animator());
                            },
                            [get](Component& c) { get(static_cast<T&>(c)) = R(); }});
    return *this;
  }
  template <class R>
  Schema& ref(std::string name, FieldKind kind, R T::*m) {
    check_new_field(name);
    type_.fields.push_back({std::move(name), kind,
                            [m](Component& c, const FieldValue& v, const SlotObjects& objects) {
                              const ObjectRef r = objects.ref(field_value<ObjectSlot>(v));
                              static_cast<T&>(c).*m = R(r.get(), r.animator());
                            },
                            [m](Component& c) { static_cast<T&>(c).*m = R(); }});
    return *this;
  }
  ComponentType& type_;
};

class Registry {
 public:
  // Registers T under its game name; T must have `static void describe(Schema<T>&)`. A name
  // may be registered once: a second type under it is a mistake of the registry table.
  template <class T>
  void add(std::string name) {
    HOMERIG_ASSERT(!types_.contains(name), "component type \"" + name + "\" registered twice");
    ComponentType type;
    type.name = name;
    type.make = [] { return std::make_unique<T>(); };
    Schema<T> schema(type);
    T::describe(schema);
    types_.emplace(std::move(name), std::move(type));
  }

  const ComponentType* find(std::string_view name) const;
  const std::map<std::string, ComponentType, std::less<>>& types() const { return types_; }

  // Every schema as text, one component a paragraph (for `homerig --schemas`).
  std::string describe_all() const;

 private:
  std::map<std::string, ComponentType, std::less<>> types_;
};

}  // namespace homerig
