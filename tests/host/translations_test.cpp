// The game's own catalogues (assets/translations): they read, every text of every built-in screen
// has a Russian entry, and no translation loses or adds a part the game fills in.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/translation.h"
#include "host/headless_game.h"

namespace homerig {
namespace {

const std::string kDir = std::string(HOMERIG_ASSETS_DIR) + "/translations";

// A text worth translating has a letter in it (Latin, Greek or Cyrillic); "0 $", "« 1–10" and
// "100 ₿" read the same in every language.
bool has_letter(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (more) c = lead & (0x3F >> more);
    for (++i; more > 0 && i < text.size(); --more, ++i)
      c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    if (c < 0x80
            ? std::isalpha(static_cast<int>(c)) != 0
            : (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F))
      return true;
  }
  return false;
}

TEST(Translations, EveryTextOfTheBuiltInScreensHasARussianEntry) {
  Translations all;
  ASSERT_FALSE(load_translations(kDir, all));
  ASSERT_TRUE(all.contains("ru"));
  const Translation& ru = all.at("ru");
  HeadlessGame game;
  ASSERT_FALSE(game.catalog.load_dir(std::string(HOMERIG_ASSETS_DIR) + "/screens", game.registry));
  int checked = 0;
  for (const auto& entry : game.catalog.all()) {
    const auto& screen = entry.second;
    std::function<void(const std::vector<ObjectDef>&)> walk = [&](const auto& objects) {
      for (const ObjectDef& o : objects) {
        if (!o.text.empty() && has_letter(o.text)) {
          ++checked;
          EXPECT_TRUE(ru.covers(o.text))
              << screen->file << ": " << o.id << " \"" << o.text << "\" has no Russian entry";
        }
        walk(o.children);
      }
    };
    walk(screen->objects);
  }
  EXPECT_GT(checked, 100);
}

TEST(Translations, EveryTranslationKeepsThePartsTheGameFillsIn) {
  // Read the catalogue as text: the entries' %s must agree in number, msgid against msgstr.
  std::ifstream in(kDir + "/ru.po");
  ASSERT_TRUE(in);
  std::string line, id;
  int number = 0;
  auto count = [](const std::string& s) {
    int n = 0;
    for (std::size_t at = s.find("%s"); at != std::string::npos; at = s.find("%s", at + 2)) ++n;
    return n;
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("msgid ", 0) == 0) id = line;
    if (line.rfind("msgstr ", 0) == 0 && line != "msgstr \"\"") {
      EXPECT_EQ(count(id), count(line)) << "ru.po:" << number << ": " << line;
    }
  }
}

TEST(Translations, AFirstStartTakesTheFirstWantedLanguageTheGameHas) {
  Translations available;
  available["ru"];
  struct Case {
    std::vector<std::string> preferred;
    std::string want;
  } cases[] = {
      {{"ru_RU", "ru"}, "ru"},
      {{"de_DE", "de", "ru"}, "ru"},  // German is wanted first, but has no catalogue
      {{"en_GB", "en", "ru"}, "en"},  // the game's own language needs none
      {{"de"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(first_available_language(c.preferred, available), c.want) << c.want;
}

}  // namespace
}  // namespace homerig
