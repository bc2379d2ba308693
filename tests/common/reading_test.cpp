// A text as the player reads it: the catalogue's words first, then a bare amount's unit and the
// readable amounts, so a pattern matches the number the game wrote.
#include "common/reading.h"

#include <gtest/gtest.h>

namespace homerig {
namespace {

TEST(Reading, WordsThenUnitsThenAmounts) {
  Translations all;
  ASSERT_FALSE(all["en"].parse(R"(msgid "You get %s$. Come again later"
msgstr "You get %s $. Come again later."
)",
                               "en.po"));
  ASSERT_FALSE(all["ru"].parse(R"(msgid "You get %s$. Come again later"
msgstr "Вы получили %s $. Приходите позже"
)",
                               "ru.po"));
  const Reading en = reading_for(&all, "", '.');
  const Reading ru = reading_for(&all, "ru", ',');
  EXPECT_EQ(read_text(en, "You get 1200$. Come again later"),
            "You get 1\u202F200 $. Come again later.");
  EXPECT_EQ(read_text(ru, "You get 4102750$. Come again later"),
            "Вы получили 4,1 млн $. Приходите позже");
  // A balance shown bare under its label gets its unit, and is read as an amount.
  EXPECT_EQ(read_text(en, "93.7002", "₿"), "93.7002 ₿");
  EXPECT_EQ(read_text(en, "1000002048", "₿"), "1 B ₿");
  EXPECT_EQ(read_text(en, "Fetching the rate…", "₿"), "Fetching the rate…");
  // With no catalogue at all the game's words stay; amounts are still readable.
  EXPECT_EQ(read_text(reading_for(nullptr, "ru", ','), "4102750 $"), "4,1 млн $");
}

}  // namespace
}  // namespace homerig
