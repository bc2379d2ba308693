// The byte limit of an input: typing stops at it and never inside a UTF-8 character.
#include <gtest/gtest.h>

#include "host/headless_game.h"

namespace homerig {
namespace {

TEST(Utf8Prefix, KeepsWholeCharactersOnly) {
  struct Case {
    const char* text;
    std::size_t max_bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"neo", 3, "neo"},
      {"neo", 2, "ne"},
      {"neo", 0, ""},
      {"", 4, ""},
      // "Нео" is three two-byte letters: five bytes keep two of them, not two and a half.
      {"Нео", 5, "Не"},
      {"Нео", 4, "Не"},
      {"Нео", 6, "Нео"},
      {"a₿", 3, "a"},  // the bitcoin sign takes three bytes
      {"a₿", 4, "a₿"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_prefix(c.text, c.max_bytes), c.expected)
        << '"' << c.text << "\" in " << c.max_bytes << " bytes";
  }
}

// Limits its input on open, as the name panel does.
class Limited : public Component {
 public:
  static void describe(Schema<Limited>& s) {
    s.field("Field", &Limited::Field).field("bytes", &Limited::bytes);
    s.op("Take", &Limited::Take);
  }
  void on_open() override { Field.limit_bytes(static_cast<std::size_t>(bytes)); }
  void Take() { taken = Field.text(); }
  InputRef Field;
  std::int32_t bytes = 0;
  std::string taken;
};

TEST(InputLimit, TypingStopsAtTheLimitAndTheEditSeesWhatWasKept) {
  HeadlessGame game([](Registry& r) { r.add<Limited>("Limited"); });
  auto e = game.load(R"({"index": 1, "name": "t", "objects": [
      {"id": "in", "kind": "input", "text": "a long editor text", "on_edit": "l.Take"},
      {"id": "free", "kind": "input"}],
    "components": [{"id": "l", "type": "Limited", "fields": {"Field": "in", "bytes": 6}}]})");
  ASSERT_FALSE(e) << *e;
  ASSERT_FALSE(game.open(1));
  EXPECT_EQ(game.text("in"), "a long") << "text already in the field is cut to the limit";
  ASSERT_FALSE(game.type("in", "морфеус"));
  EXPECT_EQ(game.text("in"), "мор");
  auto* limited = static_cast<Limited*>(game.runtime().screen()->component("l"));
  EXPECT_EQ(limited->taken, "мор");
  // An input nobody limits takes what is typed.
  const std::string long_text(300, 'x');
  ASSERT_FALSE(game.type("free", long_text));
  EXPECT_EQ(game.text("free"), long_text);
}

}  // namespace
}  // namespace homerig
