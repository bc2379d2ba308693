/*
 * Screen descriptions in JSON are loaded into a ScreenCatalog against a registry that knows one
 * component type, Probe. load_text() gives back something that tests false on success and
 * otherwise holds a message, and the tests check both the outcome and which names the message
 * mentions. Most texts differ from a loadable screen in one detail, so a refusal can be traced to
 * it.
 */
#include "platform/screen_loader.h"

#include <gtest/gtest.h>

#include "platform/schema.h"

namespace homerig {
namespace {

// Declares a field of each kind the tests bind: integer, float, string, references to a text, an
// input, a bar and any object, and a list of references. The schema names are what the JSON must
// use, and they need not match the members: "Field" fills input.
class Probe : public Component {
 public:
  static void describe(Schema<Probe>& s) {
    s.field("count", &Probe::count)
        .field("rate", &Probe::rate)
        .field("label", &Probe::label)
        .field("Text", &Probe::text)
        .field("Field", &Probe::input)
        .field("Fill", &Probe::bar)
        .field("Panel", &Probe::panel)
        .field("Offers", &Probe::offers);
    // Makes "p.Go" a valid button target for a Probe with the id "p". The method does nothing,
    // since these tests load screens without running them.
    s.op("Go", &Probe::Go);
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

// The name given here is the one a component's "type" must carry; another name, such as "Nobody",
// is refused.
Registry probe_registry() {
  Registry r;
  r.add<Probe>("Probe");
  return r;
}

// Builds screen 7, "shop", with an object of each kind a Probe field may point at, and places
// fields inside the component's "fields" braces. extra_objects lands behind the panel in the same
// array, so a non-empty value must begin with a comma.
std::string screen_with(const std::string& fields, const std::string& extra_objects = "") {
  return R"({"index": 7, "name": "shop", "objects": [
      {"id": "label", "kind": "text"}, {"id": "box", "kind": "input"},
      {"id": "fill", "kind": "bar"}, {"id": "pic", "kind": "image"},
      {"id": "panel", "kind": "panel", "children": [{"id": "inner", "kind": "button", "on_tap": "p.Go"}]})" +
         extra_objects + R"(],
    "components": [{"id": "p", "type": "Probe", "fields": {)" +
         fields + "}}]}";
}

// "Offers" mixes an image with "inner", a button nested in the panel, so references reach children
// as well as top-level objects.
TEST(ScreenLoader, AcceptsEveryFieldKind) {
  const Registry r = probe_registry();
  ScreenCatalog c;
  auto e = c.load_text(screen_with(R"("count": 3, "rate": 0.5, "label": "x", "Text": "label",
      "Field": "box", "Fill": "fill", "Panel": "panel", "Offers": ["pic", "inner"])"),
                       "shop.json", r);
  ASSERT_FALSE(e) << *e;
  ASSERT_TRUE(c.find(7));
  // The panel is the last top-level object because no extra objects were passed, and its one child
  // must have kept its binding.
  EXPECT_EQ(c.find(7)->objects.back().children.at(0).on_tap, "p.Go");
}

// One faulty "fields" text and the part of the message that must point to the fault: the field
// name, or the unknown id for a dangling reference.
struct Refusal {
  const char* name;
  std::string fields;
  std::string must_contain;  // beyond the file and screen, which every message names
};

class ScreenLoaderRefuses : public ::testing::TestWithParam<Refusal> {};

// Each fault sits in an otherwise loadable screen, so the message must lead an author from the
// file to the screen and then to the field or id.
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

// The name of each refusal becomes part of the test name, where GoogleTest wants letters and
// digits, so it must be unique and free of blanks. The rows cover misspelt fields, wrong value
// types, unknown ids and references to the wrong kind of object; an integer field given 3.5 is
// refused, not rounded.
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

// Faults outside the component's fields: an undeclared method, an unknown component id, an unknown
// kind, a repeated object id, an unknown key, an unregistered type, a negative index and an
// on_edit on a text.
TEST(ScreenLoader, RefusesBadBindingsAndObjects) {
  const Registry r = probe_registry();
  // The text is a complete file here, because these faults lie in parts that screen_with() keeps
  // fixed.
  struct Case {
    std::string text, must_contain;
  };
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
    // A fresh catalog for each case keeps one refusal from influencing the next.
    ScreenCatalog catalog;
    auto e = catalog.load_text(c.text, "bad.json", r);
    ASSERT_TRUE(e) << c.text;
    EXPECT_NE(e->find("bad.json"), std::string::npos) << *e;
    EXPECT_NE(e->find(c.must_contain), std::string::npos) << *e;
  }
}

// A file may hold one screen or a "screens" list, and both forms share the same indices. Screen 3
// from a.json is replaced by the one in b.json, so two screens remain, not three.
TEST(ScreenLoader, LaterFileReplacesSameIndex) {
  const Registry r = probe_registry();
  ScreenCatalog c;
  ASSERT_FALSE(c.load_text(R"({"index": 3, "name": "one"})", "a.json", r));
  ASSERT_FALSE(c.load_text(
      R"({"screens": [{"index": 3, "name": "two"}, {"index": 4, "name": "x"}]})", "b.json", r));
  EXPECT_EQ(c.find(3)->name, "two");
  EXPECT_EQ(c.size(), 2u);
  // Text that is not JSON at all must be refused with a message too, and that message must still
  // name the file.
  EXPECT_TRUE(c.load_text("{ not json", "c.json", r)->find("c.json") != std::string::npos);
}

}  // namespace
}  // namespace homerig
