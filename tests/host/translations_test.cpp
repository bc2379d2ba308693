// The game's own catalogues (assets/translations): they read, every text of every built-in screen
// has a Russian entry, the English one gives the player the words they expect where the game's own
// spelling differs, and no translation loses or adds a part the game fills in.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/translation.h"
#include "host/headless_game.h"

namespace homerig {
namespace {

const std::string kDir = std::string(HOMERIG_ASSETS_DIR) + "/translations";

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
        if (!o.text.empty() && has_words(o.text)) {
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

// The single-line entries of a catalogue read as text: (msgid line, msgstr line, line number).
struct RawEntry {
  std::string id, str;
  int line = 0;
};
std::vector<RawEntry> raw_entries(const std::string& file) {
  std::ifstream in(kDir + "/" + file);
  EXPECT_TRUE(in) << file;
  std::vector<RawEntry> out;
  std::string line, id;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("msgid ", 0) == 0) id = line;
    if (line.rfind("msgstr ", 0) == 0 && line != "msgstr \"\"") out.push_back({id, line, number});
  }
  return out;
}

TEST(Translations, EveryTranslationKeepsThePartsTheGameFillsIn) {
  // The entries' %s must agree in number, msgid against msgstr.
  auto count = [](const std::string& s) {
    int n = 0;
    for (std::size_t at = s.find("%s"); at != std::string::npos; at = s.find("%s", at + 2)) ++n;
    return n;
  };
  for (const char* file : {"ru.po", "en.po"})
    for (const RawEntry& e : raw_entries(file))
      EXPECT_EQ(count(e.id), count(e.str)) << file << ":" << e.line << ": " << e.str;
}

TEST(Translations, TheEnglishCatalogueGivesTheWordsAnEnglishPlayerExpects) {
  Translations all;
  ASSERT_FALSE(load_translations(kDir, all));
  const Translation* en = catalogue_for(all, "en");
  ASSERT_TRUE(en && en == catalogue_for(all, ""));
  struct Case {
    const char* game;  // as the store, the wire and the scripts know it
    const char* read;
  } cases[] = {
      {"This name is already exsisted", "This name is already taken"},
      {"Take yours one", "Take yours"},
      {"You get 100$. Come again later", "You get 100 $. Come again later."},
      {"Transaction has been complited", "Transaction completed"},
      {"Your invite was sent to your friends. Waiting for there's answers",
       "Your invitation was sent to your friends. Waiting for their answers"},
      {"7 day", "7 days"},
      {"You are on the first place", "You are in first place"},
      {"You haven't got house", "You have no house"},
      // Texts the game writes well already read as they are.
      {"Bank", "Bank"},
      {"3 days", "3 days"},
  };
  for (const Case& c : cases) EXPECT_EQ(en->translate(c.game), c.read) << c.game;
}

TEST(Translations, EveryTextTheEnglishCatalogueRewordsHasARussianEntry) {
  Translations all;
  ASSERT_FALSE(load_translations(kDir, all));
  const Translation& ru = all.at("ru");
  int checked = 0;
  for (const RawEntry& e : raw_entries("en.po")) {
    // The msgid as text: a pattern's %s stands for a part, "1" for the check.
    std::string id = e.id.substr(7, e.id.size() - 8);
    for (std::size_t at; (at = id.find("%s")) != std::string::npos;) id.replace(at, 2, "1");
    if (id.empty()) continue;
    ++checked;
    EXPECT_TRUE(ru.covers(id)) << "en.po:" << e.line << ": " << id << " has no Russian entry";
  }
  EXPECT_GT(checked, 5);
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
