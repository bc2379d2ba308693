// Gettext catalogues: what they translate, exactly and through %s patterns, and the lines a
// translator can break, named by file and line.

#include "engine/translation.h"

#include <gtest/gtest.h>

#include <string>

namespace homerig {
namespace {

constexpr const char* kCatalogue = R"(# a comment
msgid ""
msgstr ""
"Language: ru\n"

msgid "Bank"
msgstr "Банк"

#, c-format
msgid "Level %s of %s"
msgstr "Уровень %s из %s"

msgid "Tier %s · %s"
msgstr "Уровень %s · %s"

msgid "Gamer tower"
msgstr "Игровая "
"башня"

msgid "Say \"hi\"\n"
msgstr "Скажи \"привет\"\n"

msgid "Not yet translated"
msgstr ""

msgid "%s sec"
msgstr "%s с"

msgid "Restored: %s, %s."
msgstr "Восстановлено: %s, %s."

msgid "PC tier %s"
msgstr "ПК уровня %s"

msgid "no house"
msgstr "без дома"
)";

TEST(Translation, TranslatesExactTextsAndPatterns) {
  Translation t;
  ASSERT_FALSE(t.parse(kCatalogue, "ru.po"));
  struct Case {
    const char* english;
    const char* shown;
  };
  const Case cases[] = {
      {"Bank", "Банк"},
      {"Level 2 of 5", "Уровень 2 из 5"},
      // A part that is an entry itself is translated; one that is not stays as it is.
      {"Tier 12 · Gamer tower", "Уровень 12 · Игровая башня"},
      {"Tier 3 · Rocket", "Уровень 3 · Rocket"},
      {"Say \"hi\"\n", "Скажи \"привет\"\n"},
      {"Not yet translated", "Not yet translated"},
      {"12 sec", "12 с"},
      // A composed report: its parts are phrases that patterns of their own translate.
      {"Restored: PC tier 3, no house.", "Восстановлено: ПК уровня 3, без дома."},
      {"Restored: PC tier 3 sec, no house.", "Восстановлено: ПК уровня 3 с, без дома."},
      // Lines put together, none matching the whole: line by line, what has no entry as it is.
      {"Bank\nLevel 2 of 5\n12 sec", "Банк\nУровень 2 из 5\n12 с"},
      {"Bank\nRocket\n", "Банк\nRocket\n"},
      // A pattern's parts are never empty, and its fixed words must all be there.
      {" sec", " sec"},
      {"Level 2 of ", "Level 2 of "},
      {"Level 2", "Level 2"},
      {"bank", "bank"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(t.translate(c.english), c.shown) << c.english;
  EXPECT_TRUE(t.covers("Level 1 of 5"));
  EXPECT_TRUE(t.covers("Bank\n12 sec"));
  EXPECT_FALSE(t.covers("Bank\nRocket"));
  EXPECT_FALSE(t.covers("Not yet translated"));
  EXPECT_FALSE(t.covers(""));
}

TEST(Translation, ThePlayerReadsTheirLanguageElseEnglish) {
  Translations all;
  ASSERT_FALSE(all["ru"].parse("msgid \"Bank\"\nmsgstr \"Банк\"\n", "ru.po"));
  ASSERT_FALSE(all["en"].parse("msgid \"Take yours one\"\nmsgstr \"Take yours\"\n", "en.po"));
  EXPECT_EQ(catalogue_for(all, "ru"), &all.at("ru"));
  // No choice made yet, English chosen, or a language the game has no words for: English.
  for (const char* language : {"", "en", "de"})
    EXPECT_EQ(catalogue_for(all, language), &all.at("en"));
  all.erase("en");
  EXPECT_EQ(catalogue_for(all, ""), nullptr);
  EXPECT_EQ(catalogue_for(Translations{}, "ru"), nullptr);
}

TEST(Translation, ABrokenCatalogueNamesItsFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"msgid \"a\"\nmsgstr \"b\n", "ru.po:2: expected a quoted string"},
      {"msgid \"a\"\nmsgstr \"b\\x\"\n", "ru.po:2: expected a quoted string"},
      {"msgstr \"b\"\n", "ru.po:1: msgstr without a msgid before it"},
      {"\n\n\"stray\"\n", "ru.po:3: a string outside any entry"},
      {"msgid \"a\"\nmsgid_plural \"as\"\n", "ru.po:2: plural forms are not used by the game"},
      {"msgid \"a\"\nmsgtsr \"b\"\n", "ru.po:2: not a line of a PO catalogue"},
  };
  for (const Case& c : cases) {
    Translation t;
    const auto e = t.parse(c.text, "ru.po");
    ASSERT_TRUE(e) << c.text;
    EXPECT_EQ(*e, c.error);
  }
}

}  // namespace
}  // namespace homerig
