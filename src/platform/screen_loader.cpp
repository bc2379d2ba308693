/*
 * Reads screen files, checks them against the component registry and keeps the definitions by
 * index. Text is parsed and its depth limited first; then a Checker goes through each screen,
 * collecting objects and components before it checks the fields and bindings that name them.
 * Checking stops at the first problem and returns a message with the file and, where known, the
 * screen and field; no value means success. LiveScreen relies on these checks and does not repeat
 * them.
 */
#include "platform/screen_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace homerig {

namespace {

using nlohmann::json;

constexpr int kMaxJsonDepth = 64;

// Checks one screen and fills its definition. The maps and the binding list grow during the check
// and are not cleared, so each screen needs a new Checker.
class Checker {
 public:
  Checker(std::string file, const Registry& registry)
      : file_(std::move(file)), registry_(registry) {}

  std::optional<std::string> screen(const json& j, ScreenDef& out);

 private:
  // Until the name has been read, the message shows the screen as "?".
  std::string where(const std::string& rest) const {
    return file_ + ": screen \"" + screen_name_ + "\": " + rest;
  }
  std::optional<std::string> object(const json& j, ObjectDef& out, const std::string& path);
  std::optional<std::string> component(const json& j, ComponentDef& out);
  std::optional<std::string> binding(const std::string& text, const std::string& object_id,
                                     const char* key);

  std::string file_;
  const Registry& registry_;
  std::string screen_name_;
  // Kind of each object seen so far, nested ones included; serves both the repeated-id check and
  // the object references in fields.
  std::unordered_map<std::string, ObjectKind> objects_;
  // Points into the registry, which must outlive the Checker.
  std::unordered_map<std::string, const ComponentType*> components_;
  // A binding names a component, but objects are read before components, so bindings are kept here
  // and checked at the end. `key` points at a string literal and needs no owner.
  struct PendingBinding {
    std::string text, object_id;
    const char* key;
  };
  std::vector<PendingBinding> bindings_;
};

// The kinds a TextObject field may refer to.
bool is_text_kind(ObjectKind k) {
  return k == ObjectKind::Text || k == ObjectKind::Button || k == ObjectKind::Input;
}

// Recursive over children. `path` tells where the object stands and is used in messages only until
// its id is known.
std::optional<std::string> Checker::object(const json& j, ObjectDef& out, const std::string& path) {
  static const std::set<std::string> kKeys = {"id",      "kind",     "text", "image",
                                              "rect",    "visible",  "fill", "on_tap",
                                              "on_edit", "children", "style"};
  if (!j.is_object()) return where("object " + path + " must be a JSON object");
  // On a const JSON value, operator[] requires the key to exist, so contains() comes first here
  // and in the checks below.
  if (!j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty())
    return where("object " + path + ": field \"id\" must be a non-empty text");
  out.id = j["id"].get<std::string>();
  const std::string me = "object \"" + out.id + "\"";
  // A misspelt field such as "visble" is an error; it would otherwise be dropped in silence and
  // leave the default in place.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kKeys.count(it.key())) return where(me + ": unknown field \"" + it.key() + "\"");
  if (!j.contains("kind") || !j["kind"].is_string() ||
      !parse_kind(j["kind"].get<std::string>(), out.kind))
    return where(me +
                 ": field \"kind\" must be one of panel, text, button, input, bar, image, body");
  // One map serves the whole tree, so an id may not repeat even under different panels.
  // LiveScreen's flat index depends on this.
  if (objects_.count(out.id)) return where(me + ": field \"id\" repeats an id of this screen");
  objects_[out.id] = out.kind;
  // An absent field is fine and leaves the definition's default.
  auto text_field = [&](const char* key, std::string& dst) -> std::optional<std::string> {
    if (!j.contains(key)) return std::nullopt;
    if (!j[key].is_string()) return where(me + ": field \"" + key + "\" must be a text");
    dst = j[key].get<std::string>();
    return std::nullopt;
  };
  for (auto [key, dst] : {std::pair{"text", &out.text}, std::pair{"image", &out.image},
                          std::pair{"on_tap", &out.on_tap}, std::pair{"on_edit", &out.on_edit}})
    if (auto e = text_field(key, *dst)) return e;
  if (j.contains("visible")) {
    if (!j["visible"].is_boolean()) return where(me + ": field \"visible\" must be true or false");
    out.visible = j["visible"].get<bool>();
  }
  if (j.contains("fill")) {
    if (!j["fill"].is_number()) return where(me + ": field \"fill\" must be a number");
    out.fill = j["fill"].get<float>();
  }
  if (j.contains("rect")) {
    const json& r = j["rect"];
    // The length is tested before the elements are read by position: [0, 0, 100] is refused here.
    if (!r.is_array() || r.size() != 4 ||
        !std::all_of(r.begin(), r.end(), [](const json& v) { return v.is_number(); }))
      return where(me + ": field \"rect\" must be [x, y, width, height]");
    out.rect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
  }
  if (j.contains("style")) {
    if (!j["style"].is_object()) return where(me + ": field \"style\" must be a JSON object");
    out.style = j["style"];
  }
  // An empty text counts as no binding, the same as leaving the field out.
  if (!out.on_tap.empty()) bindings_.push_back({out.on_tap, out.id, "on_tap"});
  if (!out.on_edit.empty()) {
    if (out.kind != ObjectKind::Input) return where(me + ": field \"on_edit\" needs an input");
    bindings_.push_back({out.on_edit, out.id, "on_edit"});
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) return where(me + ": field \"children\" must be a list");
    // Even an empty list is refused on other kinds.
    if (out.kind != ObjectKind::Panel) return where(me + ": field \"children\" needs a panel");
    for (const json& c : j["children"]) {
      ObjectDef child;
      // The recursion is bounded by the depth limit load_text() applies beforehand. Each nested
      // object takes two JSON levels, its list and itself, so it goes about half as deep as that
      // limit.
      if (auto e = object(c, child, "in \"" + out.id + "\"")) return e;
      out.children.push_back(std::move(child));
    }
  }
  return std::nullopt;
}

std::optional<std::string> Checker::component(const json& j, ComponentDef& out) {
  if (!j.is_object()) return where("each component must be a JSON object");
  if (!j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty())
    return where("component: field \"id\" must be a non-empty text");
  out.id = j["id"].get<std::string>();
  const std::string me = "component \"" + out.id + "\"";
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "id" && it.key() != "type" && it.key() != "fields")
      return where(me + ": unknown field \"" + it.key() + "\"");
  if (components_.count(out.id)) return where(me + ": field \"id\" repeats a component id");
  if (!j.contains("type") || !j["type"].is_string())
    return where(me + ": field \"type\" must name a component type");
  out.type = j["type"].get<std::string>();
  const ComponentType* type = registry_.find(out.type);
  if (!type) return where(me + ": field \"type\": unknown component type \"" + out.type + "\"");
  // Stored only after the type was found, so later lookups can use the pointer without a null
  // check.
  components_[out.id] = type;
  if (j.contains("fields")) {
    if (!j["fields"].is_object()) return where(me + ": field \"fields\" must be a JSON object");
    // Copied as they are; screen() checks names and values once all objects and components are
    // known.
    out.fields = j["fields"];
  }
  return std::nullopt;
}

// The verdict is in `problem`, not in the return value: the caller passes it empty, and it stays
// empty when the value fits. The text continues a sentence that starts with the field's name.
std::optional<std::string> check_field_value(
    const FieldSpec& field, const json& v,
    const std::unordered_map<std::string, ObjectKind>& objects, std::string& problem) {
  // With `need_text` any text kind passes and `need` is ignored. Otherwise `need` must match
  // exactly, except that Panel means any kind: an Object field accepts a button, while a Bar field
  // accepts only a bar.
  auto ref_ok = [&](const json& r, bool need_text, ObjectKind need) -> bool {
    if (!r.is_string()) {
      problem = "must name an object id";
      return false;
    }
    auto it = objects.find(r.get<std::string>());
    if (it == objects.end()) {
      problem = "names no object of this screen: \"" + r.get<std::string>() + "\"";
      return false;
    }
    if (need_text && !is_text_kind(it->second)) {
      problem = "must name a text, button or input, not a " + std::string(kind_name(it->second));
      return false;
    }
    if (!need_text && need != ObjectKind::Panel && it->second != need) {
      problem = "must name " + std::string(kind_name(need)) + ", not a " +
                std::string(kind_name(it->second));
      return false;
    }
    return true;
  };
  switch (field.kind) {
    case FieldKind::Int:
      // The type test guards the getter, which throws on a non-number. 2147483648 is one past the
      // top and refused; 1.0 is refused too, since JSON reads it as a float.
      if (!v.is_number_integer() || v.get<long long>() < INT32_MIN ||
          v.get<long long>() > INT32_MAX)
        problem = "must be a 32-bit integer";
      break;
    case FieldKind::Float:
      if (!v.is_number()) problem = "must be a number";
      break;
    case FieldKind::Text:
      if (!v.is_string()) problem = "must be a text";
      break;
    case FieldKind::Object:
      ref_ok(v, false, ObjectKind::Panel);
      break;
    case FieldKind::TextObject:
      ref_ok(v, true, ObjectKind::Text);
      break;
    case FieldKind::Input:
      ref_ok(v, false, ObjectKind::Input);
      break;
    case FieldKind::Bar:
      ref_ok(v, false, ObjectKind::Bar);
      break;
    case FieldKind::ObjectList:
      if (!v.is_array()) {
        problem = "must be a list of object ids";
        break;
      }
      // Stops at the first bad entry, so the message names that one and is not overwritten by a
      // later one.
      for (const json& r : v)
        if (!ref_ok(r, false, ObjectKind::Panel)) break;
      break;
    case FieldKind::IntList:
      if (!v.is_array() ||
          !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_number_integer(); }))
        problem = "must be a list of integers";
      break;
    case FieldKind::TextList:
      if (!v.is_array() ||
          !std::all_of(v.begin(), v.end(), [](const json& e) { return e.is_string(); }))
        problem = "must be a list of texts";
      break;
  }
  return std::nullopt;
}

// Checks what bind_op() will later look up, so a binding that passes here finds its component and
// operation. Needs all components to be registered first.
std::optional<std::string> Checker::binding(const std::string& text, const std::string& object_id,
                                            const char* key) {
  const std::string me = "object \"" + object_id + "\": field \"" + key + "\"";
  const auto dot = text.find('.');
  // Refuses "shop", ".Buy" and "shop.". Only the first dot splits, so "a.b.c" means component "a"
  // and operation "b.c", and a component id containing a dot cannot be reached.
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
    return where(me + " must be \"component-id.Operation\"");
  const std::string comp = text.substr(0, dot), op = text.substr(dot + 1);
  auto it = components_.find(comp);
  if (it == components_.end()) return where(me + " names no component \"" + comp + "\"");
  if (!it->second->op(op))
    return where(me + ": component type " + it->second->name + " has no operation \"" + op + "\"");
  return std::nullopt;
}

std::optional<std::string> Checker::screen(const json& j, ScreenDef& out) {
  screen_name_ = "?";
  if (!j.is_object()) return file_ + ": a screen must be a JSON object";
  // Read ahead of the other checks so that their messages can name the screen; a missing or wrong
  // name is reported further down.
  if (j.contains("name") && j["name"].is_string()) screen_name_ = j["name"].get<std::string>();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "index" && it.key() != "name" && it.key() != "objects" &&
        it.key() != "components")
      return where("unknown field \"" + it.key() + "\"");
  if (!j.contains("index") || !j["index"].is_number_integer() || j["index"].get<long long>() < 0 ||
      j["index"].get<long long>() > 100000)
    return where("field \"index\" must be a screen number of 0 or more");
  out.index = j["index"].get<int>();
  if (!j.contains("name") || !j["name"].is_string()) return where("field \"name\" must be a text");
  out.name = screen_name_;
  out.file = file_;
  if (j.contains("objects")) {
    if (!j["objects"].is_array()) return where("field \"objects\" must be a list");
    for (const json& o : j["objects"]) {
      ObjectDef def;
      // Top-level objects are counted from 1 in messages: with two already stored, a third one
      // without an id is reported as "#3".
      if (auto e = object(o, def, "#" + std::to_string(out.objects.size() + 1))) return e;
      out.objects.push_back(std::move(def));
    }
  }
  if (j.contains("components")) {
    if (!j["components"].is_array()) return where("field \"components\" must be a list");
    for (const json& c : j["components"]) {
      ComponentDef def;
      if (auto e = component(c, def)) return e;
      out.components.push_back(std::move(def));
    }
  }
  // A separate pass after both lists are read, so a field may refer to any object of the screen,
  // however deeply nested.
  for (const ComponentDef& c : out.components) {
    // component() has stored every id in this list, so operator[] finds an entry and does not add
    // a null one.
    const ComponentType* type = components_[c.id];
    for (auto it = c.fields.begin(); it != c.fields.end(); ++it) {
      const std::string me =
          "component \"" + c.id + "\" (" + c.type + "): field \"" + it.key() + "\"";
      const FieldSpec* field = type->field(it.key());
      if (!field) return where(me + ": no such field in " + c.type);
      std::string problem;
      check_field_value(*field, it.value(), objects_, problem);
      if (!problem.empty())
        return where(me + " (" + std::string(field_kind_name(field->kind)) + ") " + problem);
    }
  }
  // Object order is kept, so the first faulty binding in the file is the one reported.
  for (const PendingBinding& b : bindings_)
    if (auto e = binding(b.text, b.object_id, b.key)) return e;
  return std::nullopt;
}

}  // namespace

// All or nothing for one text: the catalog changes only after every screen in it has passed. The
// text holds either a single screen or an object whose one field "screens" lists several.
std::optional<std::string> ScreenCatalog::load_text(const std::string& text,
                                                    const std::string& origin,
                                                    const Registry& registry) {
  json doc;
  int depth = 0;
  try {
    doc = json::parse(text, [&depth](int level, json::parse_event_t, json&) {
      // The callback only records the deepest level; returning true keeps every parsed value.
      depth = std::max(depth, level);
      return true;
    });
  } catch (const json::exception& e) {  // a number like 1e999 throws out_of_range, not parse_error
    return origin + ": not valid JSON: " + e.what();
  }
  // Copying a JSON value recurses once per level, and the checks copy styles and fields: a file
  // of a few hundred thousand brackets would overflow the stack. Screens need about ten levels.
  if (depth > kMaxJsonDepth) {
    return origin + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  }
  std::vector<json> items;
  if (doc.is_object() && doc.contains("screens")) {
    if (!doc["screens"].is_array()) return origin + ": field \"screens\" must be a list";
    if (doc.size() != 1) return origin + ": a file with \"screens\" holds nothing else";
    for (const json& s : doc["screens"]) items.push_back(s);
  } else {
    // A single screen becomes a list of one, so both forms take the same path below.
    items.push_back(doc);
  }
  std::vector<std::shared_ptr<ScreenDef>> parsed;
  // Covers this text only. An index already in the catalog from an earlier load is not an error.
  std::set<int> seen;
  for (const json& item : items) {
    auto def = std::make_shared<ScreenDef>();
    // Object and component ids need to be unique within a screen, not across screens.
    Checker checker(origin, registry);
    if (auto e = checker.screen(item, *def)) return e;
    if (!seen.insert(def->index).second)
      return origin + ": screen \"" + def->name + "\": field \"index\" repeats screen " +
             std::to_string(def->index) + " of this file";
    parsed.push_back(std::move(def));
  }
  // A screen loaded later replaces an earlier one of the same index. An open LiveScreen shares
  // ownership of its definition and keeps the old one until it closes.
  for (auto& def : parsed) screens_[def->index] = std::move(def);
  return std::nullopt;
}

std::optional<std::string> ScreenCatalog::load_file(const std::string& path,
                                                    const Registry& registry) {
  // Binary mode hands the bytes to the parser unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot open the screen file";
  std::stringstream buffer;
  buffer << in.rdbuf();
  return load_text(buffer.str(), path, registry);
}

std::optional<std::string> ScreenCatalog::load_dir(const std::string& dir,
                                                   const Registry& registry) {
  std::error_code ec;
  std::vector<std::string> files;
  // Looks at this folder only, not its subfolders. If the folder cannot be opened, the loop has no
  // entries and `ec` carries the reason, which is tested after it.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path().string());
  if (ec) return dir + ": cannot read the screens folder: " + ec.message();
  // Directory order is unspecified. Sorting makes the load order repeatable, and with it which
  // file wins when two hold the same index.
  std::sort(files.begin(), files.end());
  // Stops at the first bad file; screens from the files before it stay in the catalog.
  for (const std::string& f : files)
    if (auto e = load_file(f, registry)) return e;
  return std::nullopt;
}

// Null for an unknown index, which Runtime reports as an error. The shared pointer keeps the
// definition alive for the caller even if the catalog replaces it.
std::shared_ptr<const ScreenDef> ScreenCatalog::find(int index) const {
  auto it = screens_.find(index);
  return it == screens_.end() ? nullptr : it->second;
}

}  // namespace homerig
