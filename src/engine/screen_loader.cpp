/*
 * Turns screen JSON into ScreenDef values and reports what is wrong with it, by file, line and
 * screen name. A text is parsed and split into screens, then one Checker per screen walks the
 * objects, the components, the components' fields and last the tap and edit bindings; the order
 * matters, because each pass looks up slots and places that earlier ones filled in. The catalog's
 * loading stops at the first fault and stores a text's screens only when all of them passed, while
 * the check functions collect problems and go on. Faults travel as optional strings, with nullopt
 * for success.
 */
#include "engine/screen_loader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "engine/json_lines.h"

namespace homerig {

namespace {

using nlohmann::json;

// Compared with the deepest level the parser reports, before the recursive object walk starts.
constexpr int kMaxJsonDepth = 64;

// Gives 0..15, or -1 for any other character, so callers must test the sign before they combine
// two digits.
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
    // The lengths count the '#', leaving three or four pairs of digits; this also keeps text[i +
    // 2] inside the string in the loop below.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so a colour given without a fourth part is opaque.
    unsigned parts[4] = {0, 0, 0, 0xFF};
    // Steps pair by pair: for "#ff8000" i is 0, 2 and 4, the digits are read at 1-2, 3-4 and 5-6,
    // and "80" becomes 8 * 16 + 0 = 128 in parts[1].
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
      // Clamped before the cast, since converting a negative or too large double to unsigned is
      // undefined. A part of 300 becomes 255, and 127.9 is cut to 127.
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
    // An unreadable colour gives nullopt, which leaves the entry unset just as if the key were
    // missing.
    if (auto it = style.find(key); it != style.end()) out = read_color(*it);
  };
  auto number = [&](const char* key, std::optional<float>& out) {
    // Takes any number without a range check; the ranges are looked at only in style_problem,
    // whose findings do not stop a load.
    if (auto it = style.find(key); it != style.end() && it->is_number()) out = it->get<float>();
  };
  color("color", s.color);
  color("background", s.background);
  color("border", s.border);
  color("bar_color", s.bar_color);
  number("font_size", s.font_size);
  number("radius", s.radius);
  if (auto it = style.find("align"); it != style.end() && it->is_string()) {
    // Any other word leaves align as ObjectStyle sets it up.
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
  // Every text but "numeric" sets this to false; only a missing key or a value that is no text
  // leaves it untouched.
  if (auto it = style.find("keyboard"); it != style.end() && it->is_string())
    s.numeric = it->get<std::string>() == "numeric";
  return s;
}

// The style keys a drawer reads (docs/screens.md, "Style keys").
constexpr std::array<std::string_view, 11> kStyleKeys = {
    "color", "background", "border", "bar_color", "font_size", "radius",
    "align", "wrap",       "key",    "keyboard",  "unit"};

// What is wrong with one style entry, for a screen check; empty when it is a value the drawer
// takes. The game itself leaves such entries out and draws on (read_style).
std::string style_problem(const std::string& key, const json& v) {
  // Unknown keys are answered first, so the tests below deal with known ones only. The message
  // spells the keys out by hand and has to be kept in step with kStyleKeys.
  if (std::find(kStyleKeys.begin(), kStyleKeys.end(), key) == kStyleKeys.end())
    return "is not a style key (color, background, border, bar_color, font_size, radius, align, "
           "wrap, key, keyboard, unit)";
  if (key == "color" || key == "background" || key == "border" || key == "bar_color") {
    // read_color clamps numbers instead of refusing them, so the raw parts are looked at here as
    // well: [300, 0, 0] reads as a colour but is still reported.
    bool parts_in_range = true;
    if (v.is_array())
      for (const json& part : v)
        if (part.is_number() && (part.get<double>() < 0 || part.get<double>() > 255))
          parts_in_range = false;
    if (!read_color(v) || !parts_in_range)
      return "is not a colour: " + v.dump() +
             " (\"#rrggbb\", \"#rrggbbaa\", or [r, g, b] or [r, g, b, a] with parts 0..255)";
    return {};
  }
  // Each test from here on joins a key with the negation of its valid form, so reaching the end
  // means that the value suits its key. A new style key needs a test here, or every value of it
  // passes.
  if (key == "font_size" && !(v.is_number() && v.get<double>() >= 6 && v.get<double>() <= 200))
    return "must be a number from 6 to 200, not " + v.dump();
  if (key == "radius" && !(v.is_number() && v.get<double>() >= 0))
    return "must be a number of 0 or more, not " + v.dump();
  if (key == "align" && !(v.is_string() && (v == "left" || v == "center" || v == "right")))
    return "must be \"left\", \"center\" or \"right\", not " + v.dump();
  if (key == "wrap" && !v.is_boolean()) return "must be true or false, not " + v.dump();
  if (key == "key" && !(v.is_string() && !v.get_ref<const std::string&>().empty()))
    return "must name a key, not " + v.dump();
  if (key == "keyboard" && !(v.is_string() && (v == "text" || v == "numeric")))
    return "must be \"text\" or \"numeric\", not " + v.dump();
  if (key == "unit" && !(v.is_string() && !v.get_ref<const std::string&>().empty()))
    return "must name a unit, not " + v.dump();
  return {};
}

// The kinds that a TextObject field of a component may refer to; read_field asks this.
bool is_text_kind(ObjectKind k) {
  return k == ObjectKind::Text || k == ObjectKind::Button || k == ObjectKind::Input;
}

// Every object of the tree in slot order.
void list_in_slots(std::vector<ObjectDef>& objects, std::vector<ObjectDef*>& out) {
  // Parent first, then its children, the same order in which Checker::object hands out slots, so
  // out[n] is the object of slot n. The pointers hold only while no vector of the tree grows or is
  // moved.
  for (ObjectDef& o : objects) {
    out.push_back(&o);
    list_in_slots(o.children, out);
  }
}

// Where an object's rect starts on the canvas: its panels' corners added up.
struct Origin {
  float x = 0, y = 0;
};

// Checks one screen and fills the ScreenDef handed to it. Its slot and place tables belong to that
// one screen, so each screen needs a new Checker. It keeps only a view of the text, references to
// the registry and the output, and pointers into the parsed JSON, all of which must outlive its
// work.
class Checker {
 public:
  // `text` is the file's text, for the lines of messages; `pointer` the screen's place in it
  // ("" or "/screens/N"). With `problems`, the checker goes on past a fault, reports each one
  // there (with what the game itself lets through: style entries it ignores, rects off the
  // canvas) and screen() returns nullopt; without, screen() returns the first fault.
  Checker(std::string file, std::string_view text, std::string pointer, const Registry& registry,
          ScreenDef& out, std::vector<std::string>* problems = nullptr)
      : file_(std::move(file)),
        text_(text),
        at_(std::move(pointer)),
        registry_(registry),
        out_(out),
        problems_(problems) {}

  // Meant to be called once: the tables it fills are never cleared.
  std::optional<std::string> screen(const json& j);

 private:
  // "FILE:LINE" of the value at `pointer`, or "FILE" when the line is not known.
  std::string place(const std::string& pointer) const {
    // Loading a screen without faults builds no message and so never pays for the line index. The
    // cache is mutable because messages are made in const methods.
    if (!lines_) lines_ = index_json_lines(text_);
    auto it = lines_->find(pointer);
    return it == lines_->end() ? file_ : file_ + ":" + std::to_string(it->second);
  }
  std::string where_at(const std::string& pointer, const std::string& rest) const {
    return place(pointer) + ": screen \"" + screen_name_ + "\": " + rest;
  }
  // Uses at_ for the line, so each step has to move at_ to the value it is about to check before
  // it can fail.
  std::string where(const std::string& rest) const { return where_at(at_, rest); }
  // A finding of a check only (nothing the game refuses), at `pointer`.
  void note(const std::string& pointer, const std::string& rest) const {
    if (problems_) problems_->push_back(where_at(pointer, rest));
  }
  // A fault, in check mode kept and passed over: true when the caller is to go on.
  bool keep_going(const std::optional<std::string>& error) const {
    // False covers two cases, no error at all and an error while loading. That is why callers
    // first continue on true and then still test the error and return it.
    if (!error || !problems_) return false;
    problems_->push_back(*error);
    return true;
  }
  // `in_body`: the object lies inside a body, so a body it is makes a part of that body.
  // `slotted` tells the caller whether the object took a slot (and so must be kept in the tree,
  // whose walk in slot order the bindings rely on), even when it then failed.
  std::optional<std::string> object(const json& j, ObjectDef& out, const std::string& path,
                                    const std::string& pointer, Origin origin, bool in_body,
                                    bool& slotted);
  void check_style(const json& style, const std::string& me, const std::string& pointer) const;
  void check_rect(const ObjectDef& o, const std::string& me, const std::string& pointer,
                  Origin origin) const;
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
  std::string_view text_;
  mutable std::optional<JsonLines> lines_;  // made at the first message
  std::string at_;                          // the pointer of what is being checked
  const Registry& registry_;
  ScreenDef& out_;
  std::vector<std::string>* problems_;
  std::string screen_name_;
  // Its size is also the number of the next free slot.
  std::vector<ObjectKind> kinds_;            // by slot
  // Grows together with field_docs_ and component_places, so one place number fits all three.
  std::vector<const ComponentType*> types_;  // by place
  // These point into the parsed document, which must stay unchanged until screen() returns.
  std::vector<const json*> field_docs_;      // by place; null when the file sets no fields
  // The slots of each template's objects: [first, end), the template body first.
  std::vector<std::pair<std::size_t, std::size_t>> template_slots_;
  // A tap or edit binding names a component, and components are read after the objects, so the
  // text is kept here until both are known.
  struct PendingBinding {
    std::string text, object_id;
    // Points to a string literal, so it needs no owner.
    const char* key;
    std::size_t slot;
    std::string pointer;  // the object's, for the message's line
  };
  std::vector<PendingBinding> bindings_;
  std::vector<std::string> component_pointers_;  // by place
};

// The physics keys of a body (docs/screens.md, "Bodies").
const std::set<std::string> kBodyKeys = {"body", "position",      "size",   "velocity",
                                         "mass", "gravity_scale", "sensor", "template"};
// Keys a part of a body may not have: it moves as its body does.
const std::set<std::string> kWholeBodyKeys = {"body", "velocity", "gravity_scale", "template"};

// Goes over the keys first, to refuse those that do not fit the kind of object, and only then
// reads the values. Keys that are absent leave the BodySpec defaults in place.
std::optional<std::string> Checker::body_keys(const json& j, ObjectDef& out, const std::string& me,
                                              bool part) const {
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (!kBodyKeys.count(it.key())) continue;
    const std::string field = me + ": field \"" + it.key() + "\"";
    if (out.kind != ObjectKind::Body) return where(field + " needs a body");
    // A body inside a body may still set position, size, mass and sensor; the rest belong to the
    // outer body alone.
    if (part && kWholeBodyKeys.count(it.key()))
      return where(field + ": a body inside a body moves with it");
  }
  BodySpec& b = out.body;
  // This and the two helpers below treat a missing key as success and leave the target as it was,
  // so each field is optional.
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
    // A value that is not a text ends in the same message as an unknown word.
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
  // Asked only when the file gives a mass, and after the conversion to float, so a positive number
  // that is so small that it becomes 0 as a float is refused too.
  if (j.contains("mass") && !(b.mass > 0))
    return where(me + ": field \"mass\" must be more than 0");
  if (auto e = number("gravity_scale", b.gravity_scale)) return e;
  if (auto e = flag("sensor", b.sensor)) return e;
  if (auto e = flag("template", b.is_template)) return e;
  return std::nullopt;
}

// The ranges are half open: a template in slot 3 with two objects below it has [3, 6), so slot 5
// belongs to it and slot 6 does not. A template cannot lie inside another body, so ranges do not
// overlap and the first hit is the only one.
int Checker::template_of(std::size_t slot) const {
  for (std::size_t t = 0; t < template_slots_.size(); ++t)
    if (slot >= template_slots_[t].first && slot < template_slots_[t].second)
      return static_cast<int>(t);
  return -1;
}

// Runs while loading as well, but note() then drops what it finds, so odd style entries never stop
// a load.
void Checker::check_style(const json& style, const std::string& me,
                          const std::string& pointer) const {
  for (auto it = style.begin(); it != style.end(); ++it) {
    const std::string problem = style_problem(it.key(), it.value());
    if (!problem.empty())
      note(pointer + "/style/" + it.key(), me + ": style \"" + it.key() + "\" " + problem);
  }
}

// Findings from here are notes only and never make the object fail.
void Checker::check_rect(const ObjectDef& o, const std::string& me, const std::string& pointer,
                         Origin origin) const {
  const Rect& r = o.rect;
  // Stops here, because the edges worked out below would make no sense with a negative size.
  if (r.w < 0 || r.h < 0) {
    note(pointer + "/rect", me + ": rect has a negative width or height");
    return;
  }
  // Rects are relative to the parent's corner: in a panel at x 100, a child at x 20 with width 50
  // covers 120 to 170 on the canvas. Touching the edge exactly is allowed.
  const float left = origin.x + r.x, top = origin.y + r.y;
  if (left < 0 || top < 0 || left + r.w > kScreenWidth || top + r.h > kScreenHeight) {
    // A stream prints 12.5 as "12.5", where std::to_string would give "12.500000".
    auto text = [](float v) {
      std::ostringstream out;
      out << v;
      return out.str();
    };
    note(pointer + "/rect", me + ": rect reaches past the " + std::to_string(kScreenWidth) + " x " +
                                std::to_string(kScreenHeight) + " canvas: it covers x " +
                                text(left) + " to " + text(left + r.w) + ", y " + text(top) +
                                " to " + text(top + r.h));
  }
}

// Checks one object, fills `out` and then does the same for its children by recursion. Faults
// found before the slot is taken leave the object and everything below it out of the tree; faults
// found later leave it in the tree, only partly filled.
std::optional<std::string> Checker::object(const json& j, ObjectDef& out, const std::string& path,
                                           const std::string& pointer, Origin origin, bool in_body,
                                           bool& slotted) {
  at_ = pointer;
  slotted = false;
  // Built once, on the first call. Body keys pass here for every kind, so that body_keys can
  // answer "needs a body" instead of "unknown field".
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
  // emplace leaves the map alone when the id is already there, so a repeated id takes no slot and
  // references to it keep meaning the first object.
  if (!out_.object_slots.emplace(out.id, slot).second)
    return where(me + ": field \"id\" repeats an id of this screen");
  // The map entry, the kind and the slotted flag must change together, with no return between
  // them, or slot numbers and the tree drift apart.
  kinds_.push_back(out.kind);
  slotted = true;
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
    // Must be set before the children are walked, since their origin is worked out from it.
    out.rect = {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
    check_rect(out, me, pointer, origin);
  }
  if (j.contains("style")) {
    if (!j["style"].is_object()) return where(me + ": field \"style\" must be a JSON object");
    out.style = read_style(j["style"]);
    check_style(j["style"], me, pointer);
  }
  // Only a body within a body counts as a part. A text or panel inside a body gets no such rule,
  // though a body deeper down still does, because in_body is handed on through panels.
  if (auto e = body_keys(j, out, me, in_body && out.kind == ObjectKind::Body)) return e;
  // Any kind of object may have a tap binding, while an edit binding is for inputs only. Neither
  // is looked up yet; screen() does that at the end.
  if (!out.on_tap.empty()) bindings_.push_back({out.on_tap, out.id, "on_tap", slot, pointer});
  if (!out.on_edit.empty()) {
    if (out.kind != ObjectKind::Input) return where(me + ": field \"on_edit\" needs an input");
    bindings_.push_back({out.on_edit, out.id, "on_edit", slot, pointer});
  }
  if (j.contains("children")) {
    if (!j["children"].is_array()) return where(me + ": field \"children\" must be a list");
    if (out.kind != ObjectKind::Panel && out.kind != ObjectKind::Body)
      return where(me + ": field \"children\" needs a panel or a body");
    // Adds this object's own corner to the one it was given, so deeper levels receive the sum of
    // all corners above them.
    const Origin corner{origin.x + out.rect.x, origin.y + out.rect.y};
    std::size_t i = 0;
    for (const json& c : j["children"]) {
      ObjectDef child;
      bool child_slotted = false;
      auto e =
          object(c, child, "in \"" + out.id + "\"", pointer + "/children/" + std::to_string(i++),
                 corner, in_body || out.kind == ObjectKind::Body, child_slotted);
      // Comes before the error is looked at, because a failed child may already hold a slot. If
      // the object of slot 4 were dropped here, the one of slot 5 would be found at position 4 and
      // would receive another object's bindings.
      if (child_slotted) out.children.push_back(std::move(child));
      if (keep_going(e)) continue;
      if (e) return e;
    }
    at_ = pointer;
  }
  // Has to come after the children: only then does the size of kinds_ mark the end of the subtree.
  // A template in slot 3 with two descendants sees a size of 6 and stores [3, 6).
  if (out.body.is_template) template_slots_.emplace_back(slot, kinds_.size());
  return std::nullopt;
}

// Settles the id and type of a component and gives it a place. Its fields are only remembered
// here; fields() reads them in a later pass.
std::optional<std::string> Checker::component(const json& j, ComponentDef& out) {
  if (!j.is_object()) return where("each component must be a JSON object");
  if (!j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty())
    return where("component: field \"id\" must be a non-empty text");
  out.id = j["id"].get<std::string>();
  const std::string me = "component \"" + out.id + "\"";
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "id" && it.key() != "type" && it.key() != "fields")
      return where(me + ": unknown field \"" + it.key() + "\"");
  // Tested before anything is stored, so a repeated id takes no place and the first component
  // keeps the name.
  if (out_.component_places.count(out.id))
    return where(me + ": field \"id\" repeats a component id");
  if (!j.contains("type") || !j["type"].is_string())
    return where(me + ": field \"type\" must name a component type");
  out.type = j["type"].get<std::string>();
  // An unknown type takes no place either, so in a full check the bindings to this component are
  // reported too, as naming no component.
  const ComponentType* type = registry_.find(out.type);
  if (!type) return where(me + ": field \"type\": unknown component type \"" + out.type + "\"");
  // From here the component has a place, even if its "fields" value then turns out to be wrong.
  // The null pushed below keeps the tables the same length and marks it as having no fields to
  // read.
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
  // Looks up one object id and checks the kind of the object found. The slot is written only on
  // success; otherwise `problem` holds the reason.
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
    // Panel stands for "any kind" here, as Object fields and ObjectList entries pass it and may
    // name any object. A field that wanted panels only could not use this value.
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
      // A number written as 3.0 is a float to the JSON library, so it is refused here although its
      // value is whole.
      if (!v.is_number_integer() || v.get<long long>() < INT32_MIN ||
          v.get<long long>() > INT32_MAX)
        problem = "must be a 32-bit integer";
      else
        out = static_cast<std::int32_t>(v.get<long long>());
      break;
    case FieldKind::Float:
      // Whole numbers are accepted as well and converted.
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
        // Stops at the first bad entry, so one message is given per list, and the half-filled list
        // is thrown away because `problem` is set. An empty list is a good value.
        if (!ref(r, false, ObjectKind::Panel, list.emplace_back())) break;
      }
      if (problem.empty()) out = std::move(list);
      break;
    }
  }
  return problem;
}

// Reads the values of one component. It needs all objects in their slots, because a field may name
// any object of the screen, and the component already stored at `place`.
std::optional<std::string> Checker::fields(std::size_t place, const json& j) {
  ComponentDef& c = out_.components[place];
  const ComponentType& type = *types_[place];
  // at_ moves to each field for its message, so the component's own pointer is kept to put back
  // before the template test.
  const std::string base = at_;
  for (auto it = j.begin(); it != j.end(); ++it) {
    at_ = base + "/fields/" + it.key();
    const std::string me =
        "component \"" + c.id + "\" (" + c.type + "): field \"" + it.key() + "\"";
    const FieldSpec* field = type.field(it.key());
    std::optional<std::string> error;
    FieldDef def{it.key(), 0, {}};
    if (!field) {
      error = where(me + ": no such field in " + c.type);
    } else {
      // The distance from the start of type.fields is the field's index, 2 for the third one. This
      // relies on field() handing out a pointer into that same vector.
      def.spec = static_cast<std::size_t>(field - type.fields.data());
      const std::string problem = read_field(*field, it.value(), def.value);
      if (!problem.empty())
        error = where(me + " (" + std::string(field_kind_name(field->kind)) + ") " + problem);
    }
    // In a full check a bad field is reported and skipped, so c.fields, and with it the template
    // test below, holds only values that were read without a problem.
    if (keep_going(error)) continue;
    if (error) return error;
    c.fields.push_back(std::move(def));
  }
  at_ = base;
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

// Turns a text such as "door.Open" into the component's place and the operation's index in its
// type, so that the names need not be looked up again from the result.
std::optional<std::string> Checker::binding(const std::string& text, const std::string& object_id,
                                            const char* key, std::optional<OpTarget>& out) const {
  const std::string me = "object \"" + object_id + "\": field \"" + key + "\"";
  // Splits at the first dot, so a further dot would belong to the operation's name. Both sides
  // must have at least one character.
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
  // As with fields, the index is the distance from the start of type.ops, so op() has to point
  // into that vector.
  out = OpTarget{it->second, static_cast<std::size_t>(spec - type.ops.data())};
  return std::nullopt;
}

// Runs the passes in their fixed order. Faults in the screen's own entries are returned in both
// modes; only those of single objects, components, component fields and bindings go through
// keep_going and can be passed over.
std::optional<std::string> Checker::screen(const json& j) {
  screen_name_ = "?";
  if (!j.is_object()) return file_ + ": a screen must be a JSON object";
  // Taken before the other tests so that their messages can already name the screen; a missing
  // name or one of the wrong form is refused further down, and until then messages show "?".
  if (j.contains("name") && j["name"].is_string()) screen_name_ = j["name"].get<std::string>();
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "index" && it.key() != "name" && it.key() != "objects" &&
        it.key() != "components")
      return where("unknown field \"" + it.key() + "\"");
  // 0 and 100000 both pass; the upper bound keeps the value well within an int.
  if (!j.contains("index") || !j["index"].is_number_integer() || j["index"].get<long long>() < 0 ||
      j["index"].get<long long>() > 100000)
    return where("field \"index\" must be a screen number of 0 or more");
  out_.index = j["index"].get<int>();
  if (!j.contains("name") || !j["name"].is_string()) return where("field \"name\" must be a text");
  out_.name = screen_name_;
  out_.file = file_;
  const std::string base = at_;
  if (j.contains("objects")) {
    if (!j["objects"].is_array()) return where("field \"objects\" must be a list");
    std::size_t i = 0;
    for (const json& o : j["objects"]) {
      ObjectDef def;
      bool slotted = false;
      // The message counts objects from 1, while the JSON pointer counts from 0: the first object
      // is "#1" at "/objects/0".
      auto e = object(o, def, "#" + std::to_string(i + 1), base + "/objects/" + std::to_string(i),
                      Origin{}, false, slotted);
      ++i;
      // The same rule as for children: whatever took a slot stays in the tree, failed or not.
      if (slotted) out_.objects.push_back(std::move(def));
      if (keep_going(e)) continue;
      if (e) return e;
    }
  }
  // The walk left at_ on the last object, so it goes back to the screen for the messages below.
  at_ = base;
  if (j.contains("components")) {
    if (!j["components"].is_array()) return where("field \"components\" must be a list");
    std::size_t i = 0;
    for (const json& c : j["components"]) {
      at_ = base + "/components/" + std::to_string(i++);
      ComponentDef def;
      auto e = component(c, def);
      // A component that took a place is kept, failed or not, so places and types stay in step.
      if (types_.size() > out_.components.size()) {
        // Place and position in the file can differ: if the first component is refused, the second
        // gets place 0 but its pointer still ends in "/components/1".
        component_pointers_.push_back(at_);
        out_.components.push_back(std::move(def));
      }
      if (keep_going(e)) continue;
      if (e) return e;
    }
  }
  // A separate pass over places instead of over the JSON list, so components that took no place
  // are left out by themselves.
  for (std::size_t place = 0; place < out_.components.size(); ++place) {
    if (!field_docs_[place]) continue;
    at_ = component_pointers_[place];
    auto e = fields(place, *field_docs_[place]);
    if (keep_going(e)) continue;
    if (e) return e;
  }
  // The tree is complete: its objects stay where they are from here on.
  std::vector<ObjectDef*> by_slot;
  by_slot.reserve(kinds_.size());
  list_in_slots(out_.objects, by_slot);
  // Comes last because a binding needs the complete component table as well as the finished tree.
  for (const PendingBinding& b : bindings_) {
    ObjectDef& o = *by_slot[b.slot];
    // Compared as text, not by pointer, since equal string literals need not share an address.
    std::optional<OpTarget>& target = b.key == std::string_view("on_tap") ? o.tap_op : o.edit_op;
    // Adds the key, so that the message gives the line of the binding itself and not the start of
    // its object.
    at_ = b.pointer + "/" + b.key;
    auto e = binding(b.text, b.object_id, b.key, target);
    if (keep_going(e)) continue;
    if (e) return e;
  }
  return std::nullopt;
}

}  // namespace

namespace {

// The JSON of a screen file, or the reason it is none; `items` the screens it holds with their
// places in it.
std::optional<std::string> parse_screens(const std::string& text, const std::string& origin,
                                         json& doc,
                                         std::vector<std::pair<const json*, std::string>>& items) {
  int depth = 0;
  try {
    // The callback only records the deepest level seen; returning true tells the parser to keep
    // every value.
    doc = json::parse(text, [&depth](int level, json::parse_event_t, json&) {
      depth = std::max(depth, level);
      return true;
    });
  } catch (const json::parse_error& e) {
    // The library counts bytes from 1, so byte 1 is offset 0. The test for 0 keeps the subtraction
    // from wrapping around to a huge offset.
    return origin + ":" + std::to_string(line_of_offset(text, e.byte == 0 ? 0 : e.byte - 1)) +
           ": not valid JSON: " + e.what();
  } catch (const json::exception& e) {  // a number like 1e999 throws out_of_range, not parse_error
    return origin + ": not valid JSON: " + e.what();
  }
  // The checks walk panels in panels by recursion, and so does the live screen built from them:
  // a file of a few hundred thousand brackets would overflow the stack. Screens need about ten
  // levels.
  if (depth > kMaxJsonDepth) {
    return origin + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
  }
  // A document has two forms: an object with nothing but a "screens" list, or a single screen.
  // Anything else, even a bare number, is handed on as a single screen and refused by
  // Checker::screen.
  if (doc.is_object() && doc.contains("screens")) {
    if (!doc["screens"].is_array()) return origin + ": field \"screens\" must be a list";
    if (doc.size() != 1) return origin + ": a file with \"screens\" holds nothing else";
    std::size_t i = 0;
    // The items point into `doc`, so the caller must keep it alive and unchanged while it uses
    // them. An empty list gives no items and is no error.
    for (const json& s : doc["screens"]) items.emplace_back(&s, "/screens/" + std::to_string(i++));
  } else {
    // The empty pointer is the root of the document, so "/objects/0" is then the full path of its
    // first object.
    items.emplace_back(&doc, "");
  }
  return std::nullopt;
}

std::string repeated_index(const std::string& origin, const ScreenDef& def) {
  return origin + ": screen \"" + def.name + "\": field \"index\" repeats screen " +
         std::to_string(def.index) + " of this file";
}

}  // namespace

// All or nothing: a fault in any screen returns before screens_ is touched, so the catalog stays
// as it was.
std::optional<std::string> ScreenCatalog::load_text(const std::string& text,
                                                    const std::string& origin,
                                                    const Registry& registry) {
  json doc;
  std::vector<std::pair<const json*, std::string>> items;
  if (auto e = parse_screens(text, origin, doc, items)) return e;
  std::vector<std::shared_ptr<ScreenDef>> parsed;
  // Covers this text only. An index that an earlier load brought in is no fault; the new screen
  // takes its place below.
  std::set<int> seen;
  for (const auto& [item, pointer] : items) {
    auto def = std::make_shared<ScreenDef>();
    Checker checker(origin, text, pointer, registry, *def);
    if (auto e = checker.screen(*item)) return e;
    // Has to follow screen(), which fills in the index.
    if (!seen.insert(def->index).second) return repeated_index(origin, *def);
    parsed.push_back(std::move(def));
  }
  for (auto& def : parsed) screens_[def->index] = std::move(def);
  return std::nullopt;
}

// Returns how many screens the text holds, faulty ones included, and 0 when it could not be split
// into screens. Whether all is well shows only in `problems`, which is added to and never cleared.
std::size_t check_screen_text(const std::string& text, const std::string& origin,
                              const Registry& registry, std::vector<std::string>& problems) {
  json doc;
  std::vector<std::pair<const json*, std::string>> items;
  if (auto e = parse_screens(text, origin, doc, items)) {
    problems.push_back(*e);
    return 0;
  }
  std::set<int> seen;
  for (const auto& [item, pointer] : items) {
    ScreenDef def;
    Checker checker(origin, text, pointer, registry, def, &problems);
    // An error returned here ended the check of this screen early, perhaps before its index was
    // read, so the test for a repeated index is skipped.
    if (auto e = checker.screen(*item)) {
      problems.push_back(*e);
      continue;
    }
    if (!seen.insert(def.index).second) problems.push_back(repeated_index(origin, def));
  }
  return items.size();
}

// Takes files and folders mixed; a folder stands for the .json files directly in it. Trouble with
// one path is noted and the next one is tried.
std::size_t check_screen_files(const std::vector<std::string>& paths, const Registry& registry,
                               std::vector<std::string>& problems) {
  std::size_t screens = 0;
  for (const std::string& path : paths) {
    std::error_code ec;
    std::vector<std::string> files;
    // A path that does not exist counts as no folder, so it is taken for a file and reported when
    // it cannot be opened.
    if (std::filesystem::is_directory(path, ec)) {
      for (const auto& entry : std::filesystem::directory_iterator(path, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
          files.push_back(entry.path().string());
      // A folder that cannot be opened gives an empty loop, so only this test tells it apart from
      // one without screens.
      if (ec) {
        problems.push_back(path + ": cannot read the screens folder: " + ec.message());
        continue;
      }
      // Folders are listed in no set order; sorting keeps the order of the messages the same from
      // run to run.
      std::sort(files.begin(), files.end());
    } else {
      files.push_back(path);
    }
    for (const std::string& file : files) {
      // Binary mode leaves line ends alone, so the byte offsets in parse errors fit the file as it
      // is on disk.
      std::ifstream in(file, std::ios::binary);
      if (!in) {
        problems.push_back(file + ": cannot open the screen file");
        continue;
      }
      std::stringstream buffer;
      buffer << in.rdbuf();
      // Each file is checked by itself, so repeated indexes are looked for within one file and not
      // across several.
      screens += check_screen_text(buffer.str(), file, registry, problems);
    }
  }
  return screens;
}

std::optional<std::string> ScreenCatalog::load_file(const std::string& path,
                                                    const Registry& registry) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot open the screen file";
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The path doubles as the origin that starts each message.
  return load_text(buffer.str(), path, registry);
}

// Stops at the first file that fails, and the screens of the files before it stay in the catalog.
// A folder without .json files loads nothing and succeeds.
std::optional<std::string> ScreenCatalog::load_dir(const std::string& dir,
                                                   const Registry& registry) {
  std::error_code ec;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      files.push_back(entry.path().string());
  if (ec) return dir + ": cannot read the screens folder: " + ec.message();
  // The order decides the result as well: when two files hold the same index, the later name wins,
  // so "b.json" replaces a screen from "a.json".
  std::sort(files.begin(), files.end());
  for (const std::string& f : files)
    if (auto e = load_file(f, registry)) return e;
  return std::nullopt;
}

// Gives a null pointer for an unknown index. The caller shares ownership, so a screen it holds
// stays alive and unchanged when a later load puts another in its place.
std::shared_ptr<const ScreenDef> ScreenCatalog::find(int index) const {
  auto it = screens_.find(index);
  return it == screens_.end() ? nullptr : it->second;
}

}  // namespace homerig
