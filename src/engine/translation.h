#pragma once
// The translation of the game's texts into one language, read from a gettext catalogue (a .po
// file: msgid the English text, msgstr its translation), as a translator edits it.
//
// A msgid with "%s" in it translates texts the game composes: "Level %s of %s" matches
// "Level 2 of 5", and each %s of the msgstr takes the matched part in turn, itself translated as a
// text of its own ("Tier %s · %s" turns the model's name too, and "PC tier %s" inside a longer
// report is a pattern of its own), a few parts deep. An exact entry wins over a pattern; patterns
// are tried in the catalogue's order. A %s stands for a part of one line, so a text of several
// lines that no entry matches whole is translated line by line. Entries with an empty msgstr are
// not translated yet and leave the English text.
//
// English has a catalogue too: the game's own texts keep the spelling the store, the wire and the
// scripts know them by, and en.po gives the words an English reader expects.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace homerig {

class Translation {
 public:
  // Reads a catalogue; an error names the file and line. `out` is replaced only on success.
  static std::optional<std::string> load_file(const std::string& path, Translation& out);
  // The same from a text; `file` names it in errors.
  std::optional<std::string> parse(std::string_view text, const std::string& file);

  // The text in this language, or the text itself when there is no entry for it.
  std::string translate(std::string_view text) const { return translate(text, kPartsDeep); }
  // Whether an entry (exact or pattern) translates the text.
  bool covers(std::string_view text) const;
  std::size_t size() const { return exact_.size() + patterns_.size(); }

 private:
  struct Pattern {
    std::vector<std::string> pieces;  // the msgid split at each %s
    std::string translation;
  };
  // How deep parts of parts are translated: a report of phrases of numbers, no further.
  static constexpr int kPartsDeep = 3;
  std::string translate(std::string_view text, int depth) const;
  void add(std::string id, std::string translation);
  bool covers_whole(std::string_view text) const;
  // The parts of `text` that the pattern's %s stand for, or nullopt when it does not match.
  static std::optional<std::vector<std::string>> match(const Pattern& p, std::string_view text);

  std::unordered_map<std::string, std::string> exact_;
  std::vector<Pattern> patterns_;
};

// Every catalogue `<language>.po` of `dir` by its language ("ru"); an error names the file and line
// of the first catalogue that cannot be read. A missing folder holds no languages.
using Translations = std::map<std::string, Translation, std::less<>>;
std::optional<std::string> load_translations(const std::string& dir, Translations& out);

// Whether a text has words to translate: a letter (Latin, Greek or Cyrillic) in it. "0 $",
// "« 1–10" and "100 ₿" read the same in every language.
bool has_words(std::string_view text);

// The catalogue the player reads in for the store's "language": its own when there is one, else
// English (no choice made yet, "en", or a language with no catalogue); nullptr when neither is
// there, and the texts show as the game wrote them.
const Translation* catalogue_for(const Translations& all, std::string_view language);

// The language the game's texts are written in, which needs no catalogue (en.po only rewords some
// of them for an English reader).
inline constexpr std::string_view kSourceLanguage = "en";

// The first of `preferred` (most wanted first) that the game can show: the source language or one
// with a catalogue in `available`; empty when none is.
std::string first_available_language(const std::vector<std::string>& preferred,
                                     const Translations& available);

}  // namespace homerig
