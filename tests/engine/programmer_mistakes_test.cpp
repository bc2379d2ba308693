// Mistakes of the code itself, not of a file: they stop the program with a message, in every build.
// A screen catalog is checked against one registry when it loads; a runtime built over another
// registry that lacks a type, a field or an operation the catalog names is such a mistake.

#include <gtest/gtest.h>

#include "host/headless_game.h"

namespace homerig {
namespace {

class Lamp : public Component {
 public:
  static void describe(Schema<Lamp>& s) {
    s.field("Level", &Lamp::level).field("Text", &Lamp::text);
    s.op("Switch", &Lamp::Switch);
  }
  void Switch() {}
  std::int32_t level = 0;
  TextRef text;
};

// Another class under the same name, with neither the field nor the operation.
class BareLamp : public Component {
 public:
  static void describe(Schema<BareLamp>& s) { s.field("Text", &BareLamp::text); }
  TextRef text;
};

// The same fields as Lamp, and no operation.
class DarkLamp : public Component {
 public:
  static void describe(Schema<DarkLamp>& s) {
    s.field("Level", &DarkLamp::level).field("Text", &DarkLamp::text);
  }
  std::int32_t level = 0;
  TextRef text;
};

constexpr const char* kMistakeScreen = R"({"index": 1, "name": "room", "objects": [
    {"id": "label", "kind": "text"}, {"id": "switch", "kind": "button", "on_tap": "l.Switch"}],
  "components": [{"id": "l", "type": "Lamp", "fields": {"Level": 2, "Text": "label"}}]})";

void register_lamp(Registry& r) { r.add<Lamp>("Lamp"); }
void register_nothing(Registry&) {}
void register_bare_lamp(Registry& r) { r.add<BareLamp>("Lamp"); }
void register_dark_lamp(Registry& r) { r.add<DarkLamp>("Lamp"); }

// Schemas that name a field or an operation twice: the loader would only ever find the first.
class TwiceLevel : public Component {
 public:
  static void describe(Schema<TwiceLevel>& s) {
    s.field("Level", &TwiceLevel::level).field("Level", &TwiceLevel::other);
  }
  std::int32_t level = 0;
  std::string other;
};
class TwiceSwitch : public Component {
 public:
  static void describe(Schema<TwiceSwitch>& s) {
    s.op("Switch", &TwiceSwitch::On).op("Switch", &TwiceSwitch::Off);
  }
  void On() {}
  void Off() {}
};

TEST(ProgrammerMistakesDeathTest, ANameRegisteredTwice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Registry r;
        r.add<Lamp>("Lamp");
        r.add<BareLamp>("Lamp");
      },
      "component type \"Lamp\" registered twice");
  EXPECT_DEATH(Registry().add<TwiceLevel>("Twice"), "Twice declares field \"Level\" twice");
  EXPECT_DEATH(Registry().add<TwiceSwitch>("Twice"), "Twice declares operation \"Switch\" twice");
}

TEST(ProgrammerMistakesDeathTest, ACatalogOpenedWithAnotherRegistry) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Registry loaded_with;
  register_lamp(loaded_with);
  struct Case {
    const char* name;
    void (*runtime_registry)(Registry&);
    const char* says;
  } cases[] = {
      {"no such type", &register_nothing,
       "component type \"Lamp\" of room.json is not in the runtime's registry"},
      {"no such field", &register_bare_lamp,
       "field \"Level\" is not in the runtime's schema of Lamp"},
      {"no such operation", &register_dark_lamp,
       "binding \"l.Switch\" is not an operation of Lamp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessGame game(c.runtime_registry);
    ASSERT_FALSE(game.catalog.load_text(kMistakeScreen, "room.json", loaded_with));
    EXPECT_DEATH((void)game.open(1), c.says);
  }
}

TEST(ProgrammerMistakes, TheSameRegistryOpensTheScreen) {
  HeadlessGame game(&register_lamp);
  ASSERT_FALSE(game.load(kMistakeScreen));
  ASSERT_FALSE(game.open(1));
  const auto* lamp = dynamic_cast<Lamp*>(game.runtime().screen()->component("l"));
  ASSERT_TRUE(lamp);
  EXPECT_EQ(lamp->level, 2);
  EXPECT_EQ(lamp->text.get(), game.object("label"));
  EXPECT_TRUE(game.object("switch")->tap_binding);
}

}  // namespace
}  // namespace homerig
