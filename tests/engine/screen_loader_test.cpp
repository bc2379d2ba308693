/*
 * Feeds screen files, written as JSON text, to the loader and to the checker and compares what
 * each makes of them. A good file ends up in a catalog with its names resolved: object ids to
 * slots, field names to schema entries, bindings to a component and an operation. A load stops at
 * the first fault it does not tolerate and keeps nothing of the file, while the check goes on and
 * lists the faults with their lines. The tests share a registry holding one probe component, and
 * several share a screen text built around it.
 */
#include "engine/screen_loader.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/schema.h"

namespace homerig {
namespace {

// Files address fields by the schema's names and not the members': "Field" sets `input` and "Fill"
// sets `bar`. The reference types matter to the loader, which refuses an object of the wrong kind
// for `text`, `input` and `bar`, while `offers` takes an image and a button in one list.
class LoaderProbe : public Component {
 public:
  static void describe(Schema<LoaderProbe>& s) {
    s.field("count", &LoaderProbe::count)
        .field("rate", &LoaderProbe::rate)
        .field("label", &LoaderProbe::label)
        .field("Text", &LoaderProbe::text)
        .field("Field", &LoaderProbe::input)
        .field("Fill", &LoaderProbe::bar)
        .field("Panel", &LoaderProbe::panel)
        .field("Offers", &LoaderProbe::offers);
    s.op("Go", &LoaderProbe::Go);
  }
  void Go() {}
  std::int32_t count = 0;
  float rate = 0;
  std::string label;
  TextRef text;
  InputRef input;
  BarRef bar;
  ObjectRef panel;
  RefList offers;
};

// Has an operation of the same name as the probe's, so only the component id in a binding tells
// the two apart.
class Second : public Component {
 public:
  static void describe(Schema<Second>& s) {
    s.field("Name", &Second::name);
    s.op("Go", &Second::Go);
  }
  void Go() {}
  std::string name;
};

Registry probe_registry() {
  Registry r;
  r.add<LoaderProbe>("Probe");
  return r;
}

// Pastes `fields` in as the members of a JSON object, so it takes them comma-separated and without
// braces; `extra_objects` follows the last object and has to begin with a comma. The inner button
// names p.Go before the text has reached component p, so a binding cannot be resolved at the point
// where it is read.
std::string screen_with(const std::string& fields, const std::string& extra_objects = "") {
  return R"({"index": 7, "name": "shop", "objects": [
      {"id": "label", "kind": "text"}, {"id": "box", "kind": "input"},
      {"id": "fill", "kind": "bar"}, {"id": "pic", "kind": "image"},
      {"id": "panel", "kind": "panel", "children": [{"id": "inner", "kind": "button", "on_tap": "p.Go"}]})" +
         extra_objects + R"(],
    "components": [{"id": "p", "type": "Probe", "fields": {)" +
         fields + "}}]}";
}

TEST(ScreenLoader, AcceptsEveryFieldKind) {
  const Registry r = probe_registry();
  ScreenCatalog c;
  auto e = c.load_text(screen_with(R"("count": 3, "rate": 0.5, "label": "x", "Text": "label",
      "Field": "box", "Fill": "fill", "Panel": "panel", "Offers": ["pic", "inner"])"),
                       "shop.json", r);
  ASSERT_FALSE(e) << *e;
  ASSERT_TRUE(c.find(7));
  const ScreenDef& s = *c.find(7);
  EXPECT_EQ(s.objects.back().children.at(0).on_tap, "p.Go");

  // Slots count depth first: label, box, fill, pic, panel, then the panel's inner button.
  const std::map<std::string, std::size_t, std::less<>> slots = {
      {"label", 0}, {"box", 1}, {"fill", 2}, {"pic", 3}, {"panel", 4}, {"inner", 5}};
  EXPECT_EQ(s.object_slots, slots);
  EXPECT_EQ(s.object_id(ObjectSlot{5}), "inner");
  ASSERT_EQ(s.components.size(), 1u);
  const ComponentDef& p = s.components[0];
  // Names sort by byte, so capitals come before small letters: Text before count. The list field
  // keeps the order of the file, pic in slot 3 and then inner in slot 5.
  const std::vector<std::pair<std::string, FieldValue>> want = {
      {"Field", ObjectSlot{1}},
      {"Fill", ObjectSlot{2}},
      {"Offers", std::vector<ObjectSlot>{{3}, {5}}},
      {"Panel", ObjectSlot{4}},
      {"Text", ObjectSlot{0}},
      {"count", std::int32_t{3}},
      {"label", std::string("x")},
      {"rate", 0.5f},
  };
  ASSERT_EQ(p.fields.size(), want.size()) << "only the fields the file sets, in name order";
  const ComponentType& type = *r.find("Probe");
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(p.fields[i].name, want[i].first);
    EXPECT_TRUE(p.fields[i].value == want[i].second) << want[i].first;
    // `spec` is an index into the type's own field list, so a field's place there need not match
    // its place in p.fields.
    EXPECT_EQ(type.fields.at(p.fields[i].spec).name, want[i].first) << "the schema's own entry";
  }
  const std::optional<OpTarget> go = s.objects.back().children.at(0).tap_op;
  ASSERT_TRUE(go);
  // Both halves of "p.Go" have become indices: component 0 of the screen, and a place among that
  // component type's ops.
  EXPECT_EQ(go->component, 0u);
  EXPECT_EQ(type.ops.at(go->op).name, "Go");
  EXPECT_FALSE(s.objects[0].tap_op) << "no on_tap, no operation";
}

TEST(ScreenLoader, SecondComponents) {
  Registry r = probe_registry();
  r.add<Second>("Second");
  ScreenCatalog c;
  auto e = c.load_text(R"({"index": 2, "name": "second", "objects": [{"id": "b", "kind": "button",
      "on_tap": "l.Go"}], "components": [{"id": "p", "type": "Probe"},
      {"id": "l", "type": "Second", "fields": {"Name": "a"}}]})",
                       "second.json", r);
  ASSERT_FALSE(e) << *e;
  const ScreenDef& s = *c.find(2);
  EXPECT_EQ(s.component_places.at("l"), 1u);
  ASSERT_EQ(s.components[1].fields.size(), 1u);
  EXPECT_EQ(field_value<std::string>(s.components[1].field("Name")->value), "a");
  EXPECT_FALSE(s.components[0].field("count")) << "a field left out is not kept";
  ASSERT_TRUE(s.objects[0].tap_op);
  EXPECT_EQ(s.objects[0].tap_op->component, 1u) << "the second component's operation";
}

// The drawer's entries are read at load; unknown keys and values of the wrong form are left out,
// so a file written for a later drawer still loads.
TEST(ScreenLoader, ReadsStyleEntries) {
  const Registry r = probe_registry();
  // Loads a one-object screen with the given style and returns what was parsed. The style is
  // returned as a copy, since the catalog dies with the call; after an unexpected refusal an empty
  // style is returned, because the catalog would have no screen 1 to look in.
  auto style_of = [&](const std::string& style) {
    ScreenCatalog c;
    auto e = c.load_text(
        R"({"index": 1, "name": "s", "objects": [{"id": "t", "kind": "text", "style": )" + style +
            "}]}",
        "style.json", r);
    EXPECT_FALSE(e) << *e;
    return e ? ObjectStyle{} : c.find(1)->objects.at(0).style;
  };
  // Colours pack with red in the lowest byte and alpha in the highest: #102030 becomes 0xFF302010,
  // with alpha 0xFF filled in when it is not given. Two more digits or a fourth number set alpha,
  // as 128 gives 0x80. nullopt means that the entry was left out, which is not the same as the
  // colour 0x00000000.
  struct Colour {
    const char* value;
    std::optional<PackedColor> want;
  } colours[] = {
      {R"("#102030")", 0xFF302010u},     {R"("#10203040")", 0x40302010u},
      {R"("#A0b0C0")", 0xFFC0B0A0u},     {"[255, 0, 0]", 0xFF0000FFu},
      {"[0, 0, 255, 128]", 0x80FF0000u}, {"[300, -5, 0]", 0xFF0000FFu},  // parts clamp to 0..255
      {"[0, 0, 0, 0]", 0x00000000u},  // transparent is a colour too
      {R"("102030")", std::nullopt},     {R"("#12345")", std::nullopt},
      {R"("#1234zz")", std::nullopt},    {"[1, 2]", std::nullopt},
      {R"([1, "2", 3])", std::nullopt},  {"7", std::nullopt},
  };
  for (const Colour& c : colours) {
    const std::string value = c.value;
    EXPECT_EQ(style_of(R"({"color": )" + value + "}").color, c.want) << value;
    EXPECT_EQ(style_of(R"({"bar_color": )" + value + "}").bar_color, c.want) << value;
  }
  const ObjectStyle s = style_of(R"({"background": "#ff0000", "border": [0, 255, 0],
      "font_size": 40, "radius": 5000, "align": "right", "wrap": true, "shadow": true})");
  EXPECT_EQ(s.background, 0xFF0000FFu);
  EXPECT_EQ(s.border, 0xFF00FF00u);
  EXPECT_EQ(s.font_size, 40.0f);
  EXPECT_EQ(s.radius, 5000.0f) << "kept as written: the drawer bounds it";
  EXPECT_EQ(s.align, Align::Right);
  EXPECT_EQ(s.wrap, true);
  EXPECT_FALSE(s.color) << "an entry left out stays empty";
  const ObjectStyle bad =
      style_of(R"({"font_size": "big", "radius": null, "align": "middle", "wrap": 1})");
  EXPECT_FALSE(bad.font_size);
  EXPECT_FALSE(bad.radius);
  EXPECT_FALSE(bad.align);
  // Tests for an empty optional: the number 1 is not taken for true, nor stored as false.
  EXPECT_FALSE(bad.wrap);
  EXPECT_EQ(style_of(R"({"align": "center"})").align, Align::Center);
  EXPECT_EQ(style_of(R"({"align": "left"})").align, Align::Left);
}

struct Refusal {
  const char* name;
  // Passed to screen_with as it stands; the rest of that screen loads, so the refusal comes from
  // what is written here.
  std::string fields;
  std::string must_contain;  // beyond the file and screen, which every message names
};

class ScreenLoaderRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(ScreenLoaderRefuses, NamesFileScreenAndField) {
  const Registry r = probe_registry();
  ScreenCatalog c;
  auto e = c.load_text(screen_with(GetParam().fields), "shop.json", r);
  ASSERT_TRUE(e);
  EXPECT_NE(e->find("shop.json"), std::string::npos) << *e;
  EXPECT_NE(e->find("screen \"shop\""), std::string::npos) << *e;
  EXPECT_NE(e->find(GetParam().must_contain), std::string::npos) << *e;
  EXPECT_EQ(c.size(), 0u) << "nothing of a refused file is kept";
}

// The reference rows come in two sorts: an id that no object has, and an object that exists but is
// of the wrong kind. The first are matched by the id in the message, the second by the field.
INSTANTIATE_TEST_SUITE_P(
    Faults, ScreenLoaderRefuses,
    ::testing::Values(Refusal{"WrongFieldName", R"("Cuont": 3)", "field \"Cuont\""},
                      Refusal{"IntGivenText", R"("count": "3")", "field \"count\""},
                      Refusal{"IntGivenFraction", R"("count": 3.5)", "field \"count\""},
                      Refusal{"FloatGivenText", R"("rate": "fast")", "field \"rate\""},
                      Refusal{"TextGivenNumber", R"("label": 5)", "field \"label\""},
                      Refusal{"DanglingReference", R"("Panel": "nowhere")", "\"nowhere\""},
                      Refusal{"TextRefToBar", R"("Text": "fill")", "field \"Text\""},
                      Refusal{"InputRefToText", R"("Field": "label")", "field \"Field\""},
                      Refusal{"BarRefToImage", R"("Fill": "pic")", "field \"Fill\""},
                      Refusal{"DanglingInList", R"("Offers": ["pic", "ghost"])", "\"ghost\""}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

TEST(ScreenLoader, RefusesBadBindingsAndObjects) {
  const Registry r = probe_registry();
  struct Case {
    std::string text, must_contain;
  };
  // An unknown key on an object, "colour", refuses the file, though an unknown key inside "style"
  // does not. In the last case p.Go exists and serves a button's on_tap elsewhere, so what is
  // refused is its use as on_edit on a text object.
  const Case cases[] = {
      {R"({"index": 1, "name": "s", "objects": [{"id": "b", "kind": "button", "on_tap": "p.Gone"}],
           "components": [{"id": "p", "type": "Probe"}]})",
       "\"Gone\""},
      {R"({"index": 1, "name": "s", "objects": [{"id": "b", "kind": "button", "on_tap": "q.Go"}],
           "components": [{"id": "p", "type": "Probe"}]})",
       "\"q\""},
      {R"({"index": 1, "name": "s", "objects": [{"id": "b", "kind": "sprite"}]})",
       "field \"kind\""},
      {R"({"index": 1, "name": "s", "objects": [{"id": "b", "kind": "text"}, {"id": "b", "kind": "text"}]})",
       "repeats"},
      {R"({"index": 1, "name": "s", "objects": [{"id": "b", "kind": "text", "colour": "red"}]})",
       "\"colour\""},
      {R"({"index": 1, "name": "s", "components": [{"id": "p", "type": "Nobody"}]})", "\"Nobody\""},
      {R"({"index": -1, "name": "s"})", "field \"index\""},
      {R"({"index": 1, "name": "s", "objects": [{"id": "t", "kind": "text", "on_edit": "p.Go"}],
           "components": [{"id": "p", "type": "Probe"}]})",
       "on_edit"},
  };
  for (const Case& c : cases) {
    ScreenCatalog catalog;
    auto e = catalog.load_text(c.text, "bad.json", r);
    ASSERT_TRUE(e) << c.text;
    EXPECT_NE(e->find("bad.json"), std::string::npos) << *e;
    EXPECT_NE(e->find(c.must_contain), std::string::npos) << *e;
  }
}

TEST(ScreenLoader, LaterFileReplacesSameIndex) {
  const Registry r = probe_registry();
  ScreenCatalog c;
  ASSERT_FALSE(c.load_text(R"({"index": 3, "name": "one"})", "a.json", r));
  // The second file uses the other form, a "screens" array in place of a lone screen. Index 3 is
  // replaced and 4 is added, so two remain.
  ASSERT_FALSE(c.load_text(
      R"({"screens": [{"index": 3, "name": "two"}, {"index": 4, "name": "x"}]})", "b.json", r));
  EXPECT_EQ(c.find(3)->name, "two");
  EXPECT_EQ(c.size(), 2u);
  EXPECT_TRUE(c.load_text("{ not json", "c.json", r)->find("c.json") != std::string::npos);
}

// A modder's file with a fault of every sort, one to a line: the check names each with its line,
// goes on past the ones that stop a load, and loading the same file still fails at the first.
TEST(ScreenCheck, ReportsEveryFaultWithItsLine) {
  const Registry r = probe_registry();
  // The trailing numbers are the lines the problems must name; each piece ends in a newline, so
  // inserting one shifts the numbers that `wants` expects for the pieces after it.
  const std::string text =
      "{\"index\": 7, \"name\": \"shop\", \"objects\": [\n"                                   // 1
      "  {\"id\": \"a\", \"kind\": \"text\", \"style\": {\"colour\": \"#fff\"}},\n"           // 2
      "  {\"id\": \"b\", \"kind\": \"text\", \"style\": {\"color\": \"#12345\"}},\n"          // 3
      "  {\"id\": \"c\", \"kind\": \"slider\"},\n"                                            // 4
      "  {\"id\": \"d\", \"kind\": \"panel\", \"rect\": [500, 0, 40, 40], \"children\": [\n"  // 5
      "    {\"id\": \"e\", \"kind\": \"text\", \"rect\": [30, 0, 20, 20]}]},\n"               // 6
      "  {\"id\": \"f\", \"kind\": \"button\", \"on_tap\": \"p.Stop\"}],\n"                   // 7
      " \"components\": [{\"id\": \"p\", \"type\": \"Probe\", \"fields\": {\n"                // 8
      "   \"count\": \"three\",\n"                                                            // 9
      "   \"Text\": \"label\"}}]}\n";                                                         // 10
  std::vector<std::string> problems;
  // The return value counts the screens read, not the problems: one here, although seven are
  // listed.
  EXPECT_EQ(check_screen_text(text, "mod.json", r, problems), 1u);
  struct Want {
    const char* at;
    const char* says;
  } wants[] = {
      {"mod.json:2: ", "style \"colour\" is not a style key"},
      {"mod.json:3: ", "style \"color\" is not a colour: \"#12345\""},
      {"mod.json:4: ", "field \"kind\" must be one of"},
      {"mod.json:6: ",
       "object \"e\": rect reaches past the 540 x 960 canvas: it covers x 530 to 550"},
      // fields in name order, as the file's object keeps them
      {"mod.json:10: ", "field \"Text\" (text reference) names no object of this screen"},
      {"mod.json:9: ", "field \"count\" (int) must be a 32-bit integer"},
      {"mod.json:7: ", "has no operation \"Stop\""},
  };
  ASSERT_EQ(problems.size(), std::size(wants)) << ::testing::PrintToString(problems);
  for (std::size_t i = 0; i < problems.size(); ++i) {
    EXPECT_EQ(problems[i].rfind(wants[i].at, 0), 0u) << problems[i];
    EXPECT_NE(problems[i].find(wants[i].says), std::string::npos) << problems[i];
  }
  ScreenCatalog catalog;
  auto e = catalog.load_text(text, "mod.json", r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->rfind("mod.json:4: ", 0), 0u) << "the first fault that stops a load: " << *e;
  EXPECT_EQ(catalog.size(), 0u);
}

TEST(ScreenCheck, ACleanFileHasNoProblemAndBadJsonNamesItsLine) {
  const Registry r = probe_registry();
  std::vector<std::string> problems;
  EXPECT_EQ(check_screen_text(screen_with(R"("count": 3)"), "ok.json", r, problems), 1u);
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  // `problems` is still empty from the first check and takes one entry here. The text does not
  // parse, so no screen is counted; the doubled comma is on its second line.
  EXPECT_EQ(check_screen_text("{\"index\": 1,\n \"name\": \"x\",,\n}", "bad.json", r, problems),
            0u);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].rfind("bad.json:2: not valid JSON", 0), 0u) << problems[0];
}

TEST(ScreenCheck, EveryScreenOfAFileIsCheckedAndARepeatedIndexNamed) {
  const Registry r = probe_registry();
  std::vector<std::string> problems;
  const std::string text = R"({"screens": [
    {"index": 1, "name": "one", "nonsense": 1},
    {"index": 2, "name": "two", "objects": [{"id": "x", "kind": "text", "rect": [0, 0, -5, 10]}]},
    {"index": 2, "name": "again"}]})";
  EXPECT_EQ(check_screen_text(text, "many.json", r, problems), 3u);
  ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("many.json:2: screen \"one\": unknown field \"nonsense\""),
            std::string::npos)
      << problems[0];
  EXPECT_NE(problems[1].find("many.json:3: screen \"two\": object \"x\": rect has a negative"),
            std::string::npos)
      << problems[1];
  EXPECT_NE(problems[2].find("repeats screen 2"), std::string::npos) << problems[2];
}

}  // namespace
}  // namespace homerig
