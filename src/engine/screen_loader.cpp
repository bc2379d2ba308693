#include "engine/screen_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>

namespace homerig {

namespace {

using nlohmann::json;

constexpr int kMaxJsonDepth = 64;

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with 0..255 parts; nullopt otherwise.
std::optional<PackedColor> read_color(const json& value) {
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    unsigned parts[4] = {0, 0, 0, 0xFF};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      const int hi = hex_digit(text[i + 1]);
      const int lo = hex_digit(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      parts[i / 2] = static_cast<unsigned>(hi * 16 + lo);
    }
    return pack_color(parts[0], parts[1], parts[2], parts[3]);
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    unsigned parts[4] = {0, 0, 0, 0xFF};
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return std::nullopt;
      parts[i] = static_cast<unsigned>(std::clamp(value[i].get<double>(), 0.0, 255.0));
    }
    return pack_color(parts[0], parts[1], parts[2], parts[3]);
  }
  return std::nullopt;
}

// The entries a drawer reads; unknown keys and values of the wrong form are left out.
ObjectStyle read_style(const json& style) {
  ObjectStyle s;
  auto color = [&](const char* key, std::optional<PackedColor>& out) {
    if (auto it = style.find(key); it != style.end()) out = read_color(*it);
  };
  auto number = [&](const char* key, std::optional<float>& out) {
    if (auto it = style.find(key); it != style.end() && it->is_number()) out = it->get<float>();
  };
  color("color", s.color);
  color("background", s.background);
  color("border", s.border);
  color("bar_color", s.bar_color);
  number("font_size", s.font_size);
  number("radius", s.radius);
  if (auto it = style.find("align"); it != style.end() && it->is_string()) {
    const std::string& a = it->get_ref<const std::string&>();
    if (a == "left") s.align = Align::Left;
    if (a == "center") s.align = Align::Center;
    if (a == "right") s.align = Align::Right;
  }
  if (auto it = style.find("wrap"); it != style.end() && it->is_boolean()) s.wrap = it->get<bool>();
  if (auto it = style.find("key"); it != style.end() && it->is_string())
    s.key = it->get<std::string>();
  if (auto it = style.find("unit"); it != style.end() && it->is_string())
    s.unit = it->get<std::string>();
  if (auto it = style.find("keyboard"); it != style.end() && it->is_string())
    s.numeric = it->get<std::string>() == "numeric";
  return s;
}

bool is_text_kind(ObjectKind k) {
  return k == ObjectKind::Text || k == ObjectKind::Button || k == ObjectKind::Input;
}

// Every object of the tree in slot order.
void list_in_slots(std::vector<ObjectDef>& objects, std::vector<ObjectDef*>& out) {
  for (ObjectDef& o : objects) {
    out.push_back(&o);
    list_in_slots(o.children, out);
  }
}

class Checker {
 public:
  Checker(std::string file, const Registry& registry, ScreenDef& out)
      : file_(std::move(file)), registry_(registry), out_(out) {}

  std::optional<std::string> screen(const json& j);

 private:
  std::string where(const std::string& rest) const {
    return file_ + ": screen \"" + screen_name_ + "\": " + rest;
  }
  // `in_body`: the object lies inside a body, so a body it is makes a part of that body.
  std::optional<std::string> object(const json& j, ObjectDef& out, const std::string& path,
                                    bool in_body);
  std::optional<std::string> body_keys(const json& j, ObjectDef& out, const std::string& me,
                                       bool part) const;
  // The template whose objects hold `slot`, as its index in template_slots_; -1 for none.
  int template_of(std::size_t slot) const;
  std::optional<std::string> component(const json& j, ComponentDef& out);
  std::optional<std::string> fields(std::size_t place, const json& j);
  std::string read_field(const FieldSpec& field, const json& v, FieldValue& out) const;
  std::optional<std::string> binding(const std::string& text, const std::string& object_id,
                                     const char* key, std::optional<OpTarget>& out) const;

  std::string file_;
  const Registry& registry_;
  ScreenDef& out_;
  std::string screen_name_;
  std::vector<ObjectKind> kinds_;            // by slot
  std::vector<const ComponentType*> types_;  // by place
  std::vector<const json*> field_docs_;      // by place; null when the file sets no fields
  // The slots of each template's objects: [first, end), the template body first.
  std::vector<std::pair<std::size_t, std::size_t>> template_slots_;
  struct PendingBinding {
    std::string text, object_id;
    const char* key;
    std::size_t slot;
  };
  std::vector<PendingBinding> bindings_;
};

// The physics keys of a body (docs/screens.md, "Bodies").
const std::set<std::string> kBodyKeys = {"body", "position",      "size",   "velocity",
                                         "mass", "gravity_scale", "sensor", "template"};
// Keys a part of a body may not have: it moves as its body does.
const std::set<std::string> kWholeBodyKeys = {"body", "velocity", "gravity_scale", "template"};

std::optional<std::string> Checker::body_keys(const json& j, ObjectDef& out, const std::string& me,
                                              bool part) const {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!kBodyKeys.count(it.key())) continue;
    const std::string field = me + ": field \"" + it.key() + "\"";
    if (out.kind != ObjectKind::Body) return where(field + " needs a body");
    if (part && kWholeBodyKeys.count(it.key()))
      return where(field + ": a body inside a body moves with it");
  }
  BodySpec& b = out.body;
  auto pair = [&](const char* key, Vec2& dst, bool at_least_zero) -> std::optional<std::string> {
    if (!j.contains(key)) return std::nullopt;
    const json& v = j[key];
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
      return where(me + ": field \"" + key + "\" must be [x, y]");
    dst = {v[0].get<float>(), v[1].get<float>()};
    if (at_least_zero && (dst.x < 0 || dst.y < 0))
      return where(me + ": field \"" + key + "\" must not be negative");
    return std::nullopt;
  };
  auto number = [&](const char* key, float& dst) -> std::optional<std::string> {
    if (!j.contains(key)) return std::nullopt;
    if (!j[key].is_number()) return where(me + ": field \"" + key + "\" must be a number");
    dst = j[key].get<float>();
    return std::nullopt;
  };
  auto flag = [&](const char* key, bool& dst) -> std::optional<std::string> {
    if (!j.contains(key)) return std::nullopt;
    if (!j[key].is_boolean()) return where(me + ": field \"" + key + "\" must be true or false");
    dst = j[key].get<bool>();
    return std::nullopt;
  };
  if (j.contains("body")) {
    const json& v = j["body"];
    const std::string type = v.is_string() ? v.get<std::string>() : "";
    if (type == "static")
      b.type = BodyType::Static;
    else if (type == "kinematic")
      b.type = BodyType::Kinematic;
    else if (type == "dynamic")
      b.type = BodyType::Dynamic;
    else
      return where(me + ": field \"body\" must be \"static\", \"kinematic\" or \"dynamic\"");
  }
  if (auto e = pair("position", b.position, false)) return e;
  if (auto e = pair("size", b.size, true)) return e;
  if (auto e = pair("velocity", b.velocity, false)) return e;
  if (auto e = number("mass", b.mass)) return e;
  if (j.contains("mass") && !(b.mass > 0))
    return where(me + ": field \"mass\" must be more than 0");
  if (auto e = number("gravity_scale", b.gravity_scale)) return e;
  if (auto e = flag("sensor", b.sensor)) return e;
  if (auto e = flag("template", b.is_template)) return e;
  return std::nullopt;
}

int Checker::template_of(std::size_t slot) const {
  for (std::size_t t = 0; t < template_slots_.size(); ++t)
    if (slot >= template_slots_[t].first && slot < template_slots_[t].second)
      return static_cast<int>(t);
  return -1;
}

std::optional<std::string> Checker::object(const json& j, ObjectDef& out, const std::string& path,
                                           bool in_body) {
  static const std::set<std::string> kKeys = [] {
    std::set<std::string> keys = {"id",   "kind",   "text",    "image",    "rect", "visible",
                                  "fill", "on_tap", "on_edit", "children", "style"};
    keys.insert(kBodyKeys.begin(), kBodyKeys.end());
    return keys;
  }();
  if (!j.is_object()) return where("object " + path + " must be a JSON object");
  if (!j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty())
    return where("object " + path + ": field \"id\" must be a non-empty text");
  out.id = j["id"].get<std::string>();
  const std::string me = "object \"" + out.id + "\"";
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kKeys.count(it.key())) return where(me + ": unknown field \"" + it.key() + "\"");
  if (!j.contains("kind") || !j["kind"].is_string() ||
      !parse_kind(j["kind"].get<std::string>(), out.kind))
    return where(me +
                 ": field \"kind\" must be one of panel, text, button, input, bar, image, body");
  // Slots count depth first: this object takes the next one before its children do.
  const std::size_t slot = kinds_.size();
  if (!out_.object_slots.emplace(out.id, slot).second)
    return where(me + ": field \"id\" repeats an id of this screen");
  kinds_.push_back(out.kind);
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
    if (!r.is_array() || r.size() != 4 ||
        !std::all_of(r.begin(), r.end(), [](const json& v) { return v.is_number(); }))
      return where(me + ": field \"rect\" must be [x, y, width, height]");
    out.rect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
  }
  if (j.contains("style")) {
    if (!j["style"].is_object()) return where(me + ": field \"style\" must be a JSON object");
    out.style = read_style(j["style"]);
  }
  if (auto e = body_keys(j, out, me, in_body && out.kind == ObjectKind::Body)) return e;
  if (!out.on_tap.empty()) bindings_.push_back({out.on_tap, out.id, "on_tap", slot});
  if (!out.on_edit.empty()) {
    if (out.kind != ObjectKind::Input) return where(me + ": field \"on_edit\" needs an input");
    bindings_.push_back({out.on_edit, out.id, "on_edit", slot});
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) return where(me + ": field \"children\" must be a list");
    if (out.kind != ObjectKind::Panel && out.kind != ObjectKind::Body)
      return where(me + ": field \"children\" needs a panel or a body");
    for (const json& c : j["children"]) {
      ObjectDef child;
      if (auto e =
              object(c, child, "in \"" + out.id + "\"", in_body || out.kind == ObjectKind::Body))
        return e;
      out.children.push_back(std::move(child));
    }
  }
  if (out.body.is_template) template_slots_.emplace_back(slot, kinds_.size());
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
  if (out_.component_places.count(out.id))
    return where(me + ": field \"id\" repeats a component id");
  if (!j.contains("type") || !j["type"].is_string())
    return where(me + ": field \"type\" must name a component type");
  out.type = j["type"].get<std::string>();
  const ComponentType* type = registry_.find(out.type);
  if (!type) return where(me + ": field \"type\": unknown component type \"" + out.type + "\"");
  out_.component_places.emplace(out.id, types_.size());
  types_.push_back(type);
  field_docs_.push_back(nullptr);
  if (j.contains("fields")) {
    if (!j["fields"].is_object()) return where(me + ": field \"fields\" must be a JSON object");
    field_docs_.back() = &j["fields"];
  }
  return std::nullopt;
}

// The problem with `v` as a value of `field`'s kind, for the message; empty when there is none,
// and then `out` holds the value.
std::string Checker::read_field(const FieldSpec& field, const json& v, FieldValue& out) const {
  std::string problem;
  auto ref = [&](const json& r, bool need_text, ObjectKind need, ObjectSlot& slot) -> bool {
    if (!r.is_string()) {
      problem = "must name an object id";
      return false;
    }
    auto it = out_.object_slots.find(r.get_ref<const std::string&>());
    if (it == out_.object_slots.end()) {
      problem = "names no object of this screen: \"" + r.get<std::string>() + "\"";
      return false;
    }
    const ObjectKind kind = kinds_[it->second];
    if (need_text && !is_text_kind(kind)) {
      problem = "must name a text, button or input, not a " + std::string(kind_name(kind));
      return false;
    }
    if (!need_text && need != ObjectKind::Panel && kind != need) {
      problem =
          "must name " + std::string(kind_name(need)) + ", not a " + std::string(kind_name(kind));
      return false;
    }
    slot.index = it->second;
    return true;
  };
  auto one_ref = [&](bool need_text, ObjectKind need) {
    ObjectSlot slot;
    if (ref(v, need_text, need, slot)) out = slot;
  };
  switch (field.kind) {
    case FieldKind::Int:
      if (!v.is_number_integer() || v.get<long long>() < INT32_MIN ||
          v.get<long long>() > INT32_MAX)
        problem = "must be a 32-bit integer";
      else
        out = static_cast<std::int32_t>(v.get<long long>());
      break;
    case FieldKind::Float:
      if (!v.is_number())
        problem = "must be a number";
      else
        out = v.get<float>();
      break;
    case FieldKind::Text:
      if (!v.is_string())
        problem = "must be a text";
      else
        out = v.get<std::string>();
      break;
    case FieldKind::Object:
      one_ref(false, ObjectKind::Panel);
      break;
    case FieldKind::TextObject:
      one_ref(true, ObjectKind::Text);
      break;
    case FieldKind::Input:
      one_ref(false, ObjectKind::Input);
      break;
    case FieldKind::Bar:
      one_ref(false, ObjectKind::Bar);
      break;
    case FieldKind::Body:
      one_ref(false, ObjectKind::Body);
      break;
    case FieldKind::ObjectList: {
      if (!v.is_array()) {
        problem = "must be a list of object ids";
        break;
      }
      std::vector<ObjectSlot> list;
      list.reserve(v.size());
      for (const json& r : v) {
        if (!ref(r, false, ObjectKind::Panel, list.emplace_back())) break;
      }
      if (problem.empty()) out = std::move(list);
      break;
    }
  }
  return problem;
}

std::optional<std::string> Checker::fields(std::size_t place, const json& j) {
  ComponentDef& c = out_.components[place];
  const ComponentType& type = *types_[place];
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string me =
        "component \"" + c.id + "\" (" + c.type + "): field \"" + it.key() + "\"";
    const FieldSpec* field = type.field(it.key());
    if (!field) return where(me + ": no such field in " + c.type);
    FieldDef def{it.key(), static_cast<std::size_t>(field - type.fields.data()), {}};
    const std::string problem = read_field(*field, it.value(), def.value);
    if (!problem.empty())
      return where(me + " (" + std::string(field_kind_name(field->kind)) + ") " + problem);
    c.fields.push_back(std::move(def));
  }
  // A component whose body references name a template runs once per copy of it: one template.
  int pattern = -1;
  for (const FieldDef& f : c.fields) {
    if (type.fields[f.spec].kind != FieldKind::Body) continue;
    const int t = template_of(field_value<ObjectSlot>(f.value).index);
    if (t < 0) continue;
    if (pattern >= 0 && pattern != t)
      return where("component \"" + c.id + "\" (" + c.type +
                   "): its body references name two templates");
    pattern = t;
  }
  return std::nullopt;
}

std::optional<std::string> Checker::binding(const std::string& text, const std::string& object_id,
                                            const char* key, std::optional<OpTarget>& out) const {
  const std::string me = "object \"" + object_id + "\": field \"" + key + "\"";
  const auto dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
    return where(me + " must be \"component-id.Operation\"");
  const std::string comp = text.substr(0, dot), op = text.substr(dot + 1);
  auto it = out_.component_places.find(comp);
  if (it == out_.component_places.end()) return where(me + " names no component \"" + comp + "\"");
  const ComponentType& type = *types_[it->second];
  const OpSpec* spec = type.op(op);
  if (!spec)
    return where(me + ": component type " + type.name + " has no operation \"" + op + "\"");
  out = OpTarget{it->second, static_cast<std::size_t>(spec - type.ops.data())};
  return std::nullopt;
}

std::optional<std::string> Checker::screen(const json& j) {
  screen_name_ = "?";
  if (!j.is_object()) return file_ + ": a screen must be a JSON object";
  if (j.contains("name") && j["name"].is_string()) screen_name_ = j["name"].get<std::string>();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "index" && it.key() != "name" && it.key() != "objects" &&
        it.key() != "components")
      return where("unknown field \"" + it.key() + "\"");
  if (!j.contains("index") || !j["index"].is_number_integer() || j["index"].get<long long>() < 0 ||
      j["index"].get<long long>() > 100000)
    return where("field \"index\" must be a screen number of 0 or more");
  out_.index = j["index"].get<int>();
  if (!j.contains("name") || !j["name"].is_string()) return where("field \"name\" must be a text");
  out_.name = screen_name_;
  out_.file = file_;
  if (j.contains("objects")) {
    if (!j["objects"].is_array()) return where("field \"objects\" must be a list");
    for (const json& o : j["objects"]) {
      ObjectDef def;
      if (auto e = object(o, def, "#" + std::to_string(out_.objects.size() + 1), false)) return e;
      out_.objects.push_back(std::move(def));
    }
  }
  if (j.contains("components")) {
    if (!j["components"].is_array()) return where("field \"components\" must be a list");
    for (const json& c : j["components"]) {
      ComponentDef def;
      if (auto e = component(c, def)) return e;
      out_.components.push_back(std::move(def));
    }
  }
  for (std::size_t place = 0; place < out_.components.size(); ++place)
    if (field_docs_[place])
      if (auto e = fields(place, *field_docs_[place])) return e;
  // The tree is complete: its objects stay where they are from here on.
  std::vector<ObjectDef*> by_slot;
  by_slot.reserve(kinds_.size());
  list_in_slots(out_.objects, by_slot);
  for (const PendingBinding& b : bindings_) {
    ObjectDef& o = *by_slot[b.slot];
    std::optional<OpTarget>& target = b.key == std::string_view("on_tap") ? o.tap_op : o.edit_op;
    if (auto e = binding(b.text, b.object_id, b.key, target)) return e;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ScreenCatalog::load_text(const std::string& text,
                                                    const std::string& origin,
                                                    const Registry& registry) {
  json doc;
  int depth = 0;
  try {
    doc = json::parse(text, [&depth](int level, json::parse_event_t, json&) {
      depth = std::max(depth, level);
      return true;
    });
  } catch (const json::exception& e) {  // a number like 1e999 throws out_of_range, not parse_error
    return origin + ": not valid JSON: " + e.what();
  }
  // The checks walk panels in panels by recursion, and so does the live screen built from them:
  // a file of a few hundred thousand brackets would overflow the stack. Screens need about ten
  // levels.
  if (depth > kMaxJsonDepth) {
    return origin + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  }
  std::vector<const json*> items;
  if (doc.is_object() && doc.contains("screens")) {
    if (!doc["screens"].is_array()) return origin + ": field \"screens\" must be a list";
    if (doc.size() != 1) return origin + ": a file with \"screens\" holds nothing else";
    for (const json& s : doc["screens"]) items.push_back(&s);
  } else {
    items.push_back(&doc);
  }
  std::vector<std::shared_ptr<ScreenDef>> parsed;
  std::set<int> seen;
  for (const json* item : items) {
    auto def = std::make_shared<ScreenDef>();
    Checker checker(origin, registry, *def);
    if (auto e = checker.screen(*item)) return e;
    if (!seen.insert(def->index).second)
      return origin + ": screen \"" + def->name + "\": field \"index\" repeats screen " +
             std::to_string(def->index) + " of this file";
    parsed.push_back(std::move(def));
  }
  for (auto& def : parsed) screens_[def->index] = std::move(def);
  return std::nullopt;
}

std::optional<std::string> ScreenCatalog::load_file(const std::string& path,
                                                    const Registry& registry) {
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
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path().string());
  if (ec) return dir + ": cannot read the screens folder: " + ec.message();
  std::sort(files.begin(), files.end());
  for (const std::string& f : files)
    if (auto e = load_file(f, registry)) return e;
  return std::nullopt;
}

std::shared_ptr<const ScreenDef> ScreenCatalog::find(int index) const {
  auto it = screens_.find(index);
  return it == screens_.end() ? nullptr : it->second;
}

}  // namespace homerig
