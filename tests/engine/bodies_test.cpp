// Bodies in screen files and on the open screen: the keys the loader takes, templates and the
// names, components, taps, drawings and removal of their copies, and contacts as listeners hear
// them. A probe component of the test's own stands in for the game's.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless_game.h"

namespace homerig {
namespace {

// One log for all probes, so the order of its entries is the order of the calls across components.
// It outlives a test, which is why the BodiesTest constructor empties it.
std::vector<std::string> events;

class Probe : public Component {
 public:
  // The strings are what screen files use: "fields" keys for the members, and the part after the
  // dot in "on_tap" for the operations, as in "outer.Spawn".
  static void describe(Schema<Probe>& s) {
    s.field("Body", &Probe::Body);
    s.field("Other", &Probe::Other);
    s.field("Pattern", &Probe::Pattern);
    s.field("Life", &Probe::Life);
    s.op("Spawn", &Probe::Spawn);
    s.op("Tap", &Probe::Tap);
  }
  void on_open() override {
    events.push_back("open " + id());
    // The lambda holds this, so it must not be called once the probe is gone. For a copy's probe
    // that happens when its body is removed, a case the removal test below covers.
    Body.on_contact(this, [this](const BodyContact& c) {
      events.push_back(id() + " hears " + c.other->id() +
                       (c.kind == ContactKind::Trigger ? " trigger" : " collision"));
    });
    // Zero means the body stays. "outer" leaves Life out for that reason, so the anchor lasts for
    // the whole test.
    if (Life > 0) Body.remove_after(Life);
  }
  void frame(float) override { ++frames; }

  // The copy is placed relative to the probe's own body. With the anchor at (0, 0) each copy
  // appears at (2, 1), the position the tests below count from.
  void Spawn() { Body.spawn(Pattern, {Body.position().x + 2.0f, Body.position().y + 1.0f}); }
  void Tap() { events.push_back("tap " + id()); }

  BodyRef Body;
  // Gives the TwoTemplates case a second body reference to fill; the probe itself makes no use of
  // it.
  BodyRef Other;
  ObjectRef Pattern;
  float Life = 0.0f;
  int frames = 0;
};

void register_probe(Registry& r) { r.add<Probe>("Probe"); }

// An anchor body whose probe spawns copies of "crate": a kinematic body with a sensor part and a
// button. Each copy gets its own "inner" probe, which removes it after 1 s.
constexpr const char* kScreen = R"({"index": 1, "name": "bodies", "objects": [
  {"id": "anchor", "kind": "body", "position": [0, 0], "size": [1, 1], "rect": [100, 100, 96, 96]},
  {"id": "spawn", "kind": "button", "on_tap": "outer.Spawn"},
  {"id": "label", "kind": "text"},
  {"id": "crate", "kind": "body", "body": "kinematic", "template": true, "position": [5, 5],
   "size": [0, 0], "rect": [200, 50, 96, 96], "children": [
     {"id": "hole", "kind": "body", "sensor": true, "position": [0, -0.5], "size": [0.5, 0.5],
      "rect": [24, 48, 48, 48]},
     {"id": "knob", "kind": "button", "on_tap": "inner.Tap", "rect": [0, 0, 20, 20]}]}],
 "components": [
  {"id": "outer", "type": "Probe", "fields": {"Body": "anchor", "Pattern": "crate"}},
  {"id": "inner", "type": "Probe", "fields": {"Body": "crate", "Life": 1.0}}]})";

class BodiesTest : public ::testing::Test {
 protected:
  // The probe type is registered through the game's constructor, so it is known before a screen
  // file naming it is loaded.
  BodiesTest() : game(&register_probe) { events.clear(); }
  void open() {
    ASSERT_FALSE(game.load(kScreen));
    ASSERT_FALSE(game.open(1));
  }
  // Needs an open screen, so open() has to run first.
  LiveBodies& bodies() { return game.runtime().screen()->bodies(); }
  HeadlessGame game;
};

TEST_F(BodiesTest, ATemplateIsNeitherFoundNorRunAndItsComponentWaitsForCopies) {
  open();
  EXPECT_EQ(game.object("crate"), nullptr);
  EXPECT_EQ(game.object("hole"), nullptr);
  // The knob exists only inside the template, so the tap has nothing to reach and returns an
  // error.
  EXPECT_TRUE(game.tap("knob").has_value());
  game.frames(3, 0.1f);
  EXPECT_EQ(events, std::vector<std::string>{"open outer"});
  // Zero and no value differ: "crate" is a template that has no copies yet, while "anchor" isn't a
  // template and has no count at all.
  EXPECT_EQ(bodies().copies_of("crate"), 0);
  EXPECT_EQ(bodies().copies_of("anchor"), std::nullopt);
}

TEST_F(BodiesTest, CopiesAreNumberedWithEveryObjectInsideAndEachHasItsOwnComponent) {
  open();
  ASSERT_FALSE(game.tap("spawn"));
  ASSERT_FALSE(game.tap("spawn"));
  EXPECT_EQ(bodies().copies_of("crate"), 2);
  for (const char* id : {"crate#1", "hole#1", "knob#1", "crate#2", "hole#2", "knob#2"})
    EXPECT_NE(game.object(id), nullptr) << id;
  // "open inner" without a number is absent: the component in the file is a pattern too, and its
  // on_open runs once for each copy, under the copy's number.
  EXPECT_EQ(events, (std::vector<std::string>{"open outer", "open inner#1", "open inner#2"}));
  // The copy's own control runs the copy's own component.
  ASSERT_FALSE(game.tap("knob#2"));
  EXPECT_EQ(events.back(), "tap inner#2");
  // A part sits where its offset puts it in its body.
  const auto hole = bodies().state(game.object("hole#1"));
  ASSERT_TRUE(hole);
  // The crate's copy is at (2, 1) and the hole's offset is (0, -0.5), which gives (2, 0.5).
  EXPECT_FLOAT_EQ(hole->position.x, 2.0f);
  EXPECT_FLOAT_EQ(hole->position.y, 0.5f);
}

TEST_F(BodiesTest, ACopyIsDrawnWhereItsBodyIsAgainstTheTemplatesRect) {
  open();
  ASSERT_FALSE(game.tap("spawn"));
  // Spawned at (2, 1): 3 units left of and 4 below the template's (5, 5).
  const Rect r = game.object("crate#1")->rect();
  EXPECT_FLOAT_EQ(r.x, 200.0f - 3.0f * kCanvasPerWorldUnit);
  // World y grows upwards and canvas y downwards, so being 4 units lower adds to y, while being 3
  // units to the left takes away from x.
  EXPECT_FLOAT_EQ(r.y, 50.0f + 4.0f * kCanvasPerWorldUnit);
  EXPECT_TRUE(game.object("crate#1")->shown());
}

// Each copy's second runs from its own spawn: the first is made at 0 s and gone at 1 s, the second
// made at 0.5 s and gone at 1.5 s. Checking at 1 s catches the moment when just one of them is
// left.
TEST_F(BodiesTest, ACopyGoesWithItsObjectsComponentsAndListenersWhenItsTimeComes) {
  open();
  ASSERT_FALSE(game.tap("spawn"));
  game.frames(5, 0.1f);
  ASSERT_FALSE(game.tap("spawn"));
  game.frames(5, 0.1f);  // 1 s since the first copy
  EXPECT_EQ(bodies().copies_of("crate"), 1);
  EXPECT_EQ(game.object("crate#1"), nullptr);
  EXPECT_EQ(game.object("knob#1"), nullptr);
  EXPECT_NE(game.object("crate#2"), nullptr);
  // A part goes with its body, so its id no longer names a live body and the contact is an error.
  EXPECT_TRUE(game.runtime().contact("anchor", "hole#1").has_value());
  // The anchor's listener still hears the copy that lives; the gone copy's listener heard nothing.
  events.clear();
  ASSERT_FALSE(game.runtime().contact("anchor", "hole#2"));
  // Just one entry is expected although crate#2 is alive: inner#2 listens on the crate, and a
  // contact of its part hole#2 isn't passed up to it. The kind is a trigger because the hole is a
  // sensor.
  EXPECT_EQ(events, std::vector<std::string>{"outer hears hole#2 trigger"});
  game.frames(5, 0.1f);
  EXPECT_EQ(bodies().copies_of("crate"), 0);
  EXPECT_EQ(bodies().live_copies(), 0u);
}

TEST_F(BodiesTest, AContactReachesTheListenersOfBothBodies) {
  open();
  ASSERT_FALSE(game.tap("spawn"));
  events.clear();
  // The order of the arguments matters to the check: the listener of the first body named is
  // called first, and each one is told about the other body.
  ASSERT_FALSE(game.runtime().contact("crate#1", "anchor"));
  // Neither is a sensor (the crate has no box of its own; its hole is the sensor).
  EXPECT_EQ(events, (std::vector<std::string>{"inner#1 hears anchor collision",
                                              "outer hears crate#1 collision"}));
}

TEST_F(BodiesTest, AContactNeedsTwoLiveBodies) {
  open();
  // Nothing is spawned here, so these are, in turn, an object that isn't a body, a template, an
  // unknown id and a part of a template.
  for (const auto& [a, b] : {std::pair{"anchor", "label"}, std::pair{"anchor", "crate"},
                             std::pair{"nothing", "anchor"}, std::pair{"anchor", "hole"}})
    EXPECT_TRUE(game.runtime().contact(a, b).has_value()) << a << " " << b;
}

struct LoadCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* objects;
  const char* components;
  const char* message;  // a part of the loader's message
};

class BodyKeys : public ::testing::TestWithParam<LoadCase> {};

TEST_P(BodyKeys, AreCheckedWhenTheFileLoads) {
  HeadlessGame game(&register_probe);
  const LoadCase& c = GetParam();
  // Both strings are pasted between array brackets, so each may hold several objects parted by
  // commas, and an empty one leaves an empty array.
  const std::string screen = std::string(R"({"index": 1, "name": "s", "objects": [)") + c.objects +
                             R"(], "components": [)" + c.components + "]}";
  const auto error = game.load(screen);
  ASSERT_TRUE(error.has_value());
  // Looks for a part of the message, so a case needs to spell out just the words that matter to
  // it.
  EXPECT_NE(error->find(c.message), std::string::npos) << *error;
}

// Each case breaks one rule, so the expected message can come from that rule alone. The nested
// cases name the inner object, not the body around it, and TemplateInsideABody puts a panel
// between the two to show that the rule holds deeper than direct children. TwoTemplates is an
// error of the component, not of the objects: each template is fine alone, but one component can't
// refer to both.
INSTANTIATE_TEST_SUITE_P(
    Cases, BodyKeys,
    ::testing::Values(
        LoadCase{"OnAText", R"({"id": "t", "kind": "text", "position": [0, 0]})", "",
                 R"(object "t": field "position" needs a body)"},
        LoadCase{"UnknownType", R"({"id": "b", "kind": "body", "body": "floating"})", "",
                 R"(field "body" must be "static", "kinematic" or "dynamic")"},
        LoadCase{"PositionNotAPair", R"({"id": "b", "kind": "body", "position": [1]})", "",
                 R"(field "position" must be [x, y])"},
        LoadCase{"NegativeSize", R"({"id": "b", "kind": "body", "size": [1, -1]})", "",
                 R"(field "size" must not be negative)"},
        LoadCase{"NoMass", R"({"id": "b", "kind": "body", "mass": 0})", "",
                 R"(field "mass" must be more than 0)"},
        LoadCase{"SensorNotAFlag", R"({"id": "b", "kind": "body", "sensor": 1})", "",
                 R"(field "sensor" must be true or false)"},
        LoadCase{"PartWithItsOwnVelocity",
                 R"({"id": "b", "kind": "body", "children": [
                     {"id": "p", "kind": "body", "velocity": [1, 0]}]})",
                 "", R"(object "p": field "velocity": a body inside a body moves with it)"},
        LoadCase{"TemplateInsideABody",
                 R"({"id": "b", "kind": "body", "children": [
                     {"id": "p", "kind": "panel", "children": [
                       {"id": "q", "kind": "body", "template": true}]}]})",
                 "", R"(object "q": field "template": a body inside a body moves with it)"},
        LoadCase{"ChildrenOfAText",
                 R"({"id": "t", "kind": "text", "children": [{"id": "c", "kind": "text"}]})", "",
                 R"(field "children" needs a panel or a body)"},
        LoadCase{"BodyReferenceToAText", R"({"id": "t", "kind": "text"})",
                 R"({"id": "p", "type": "Probe", "fields": {"Body": "t"}})",
                 R"(field "Body" (body reference) must name body, not a text)"},
        LoadCase{"TwoTemplates",
                 R"({"id": "a", "kind": "body", "template": true},
                    {"id": "b", "kind": "body", "template": true})",
                 R"({"id": "p", "type": "Probe", "fields": {"Body": "a", "Other": "b"}})",
                 R"(component "p" (Probe): its body references name two templates)"}),
    [](const ::testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace homerig
