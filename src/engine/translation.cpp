/*
 * Reads PO catalogues and translates finished texts with them, after any values have been put in.
 * Parsing sorts entries into exact texts and patterns, whose %s stands for a varying part. A
 * lookup tries the exact texts first, then splits lines that no entry covers together, then tries
 * the patterns, translating the captured parts in turn up to a depth limit. A text that nothing
 * matches comes back unchanged. The remaining functions load a folder of catalogues, choose among
 * them by language and tell whether a text holds letters at all.
 */
#include "engine/translation.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace homerig {

namespace {

constexpr std::string_view kPlaceholder = "%s";

// The text of a quoted PO string ("..." with \" \\ \n \t), or nullopt when it is not one.
std::optional<std::string> unquote_po(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  // The size check keeps a lone quote from serving as both the opening and the closing one.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
  std::string out;
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '"') return std::nullopt;
    if (c == '\\') {
      // The backslash is the last character before the closing quote, so it has nothing to escape.
      if (i + 2 >= s.size()) return std::nullopt;
      c = s[++i];
      if (c == 'n')
        c = '\n';
      else if (c == 't')
        c = '\t';
      else if (c != '"' && c != '\\')
        return std::nullopt;
    }
    out += c;
  }
  return out;
}

std::string_view trim_left(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

// Parses into a local catalogue first: on an error `out` keeps its contents, on success it is
// replaced, not merged.
std::optional<std::string> Translation::load_file(const std::string& path, Translation& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return path + ": cannot open the catalogue";
  std::ostringstream text;
  text << in.rdbuf();
  Translation read;
  if (auto e = read.parse(text.str(), path)) return e;
  out = std::move(read);
  return std::nullopt;
}

std::optional<std::string> Translation::parse(std::string_view text, const std::string& file) {
  enum class Part { None, Context, Id, Str };
  Part part = Part::None;
  std::string id, str;
  bool have_id = false, have_str = false;
  // Ends the current entry. One with an empty msgstr is dropped, so its source text shows instead
  // of a blank.
  auto flush = [&] {
    // The header entry (empty msgid) describes the catalogue; it translates nothing.
    if (have_id && have_str && !id.empty() && !str.empty()) add(id, str);
    id.clear();
    str.clear();
    have_id = have_str = false;
    part = Part::None;
  };
  int number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim_left(text.substr(start, end - start));
    start = end + 1;
    ++number;
    // The place of a refusal, made only for one.
    const auto where = [&] { return file + ":" + std::to_string(number) + ": "; };
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    if (line.front() == '#') continue;
    // The blank after the word is required, which keeps "msgid" from matching a "msgid_plural"
    // line.
    auto keyword = [&](std::string_view word) {
      return line.starts_with(word) && line.size() > word.size() &&
             (line[word.size()] == ' ' || line[word.size()] == '\t');
    };
    std::string_view rest;
    if (keyword("msgctxt")) {
      // Contexts are not used by the game; an entry with one is read and kept apart by nothing.
      if (have_str) flush();
      part = Part::Context;
      rest = line.substr(7);
    } else if (keyword("msgid")) {
      // A new msgid also ends an entry that never got its msgstr; flush then drops it.
      if (have_str || have_id) flush();
      part = Part::Id;
      have_id = true;
      rest = line.substr(5);
    } else if (keyword("msgid_plural") || line.starts_with("msgstr[")) {
      return where() + "plural forms are not used by the game";
    } else if (keyword("msgstr")) {
      if (!have_id) return where() + "msgstr without a msgid before it";
      part = Part::Str;
      have_str = true;
      rest = line.substr(6);
    } else if (line.front() == '"') {
      if (part == Part::None) return where() + "a string outside any entry";
      rest = line;
    } else {
      return where() + "not a line of a PO catalogue";
    }
    const auto piece = unquote_po(trim_left(rest));
    if (!piece) return where() + "expected a quoted string";
    // Strings on continuation lines are joined to the part begun last. Those of a context must be
    // well formed too, but are dropped.
    if (part == Part::Id) id += *piece;
    if (part == Part::Str) str += *piece;
  }
  flush();
  return std::nullopt;
}

// An id with n placeholders is cut into n + 1 fixed pieces, empty ones included: "%s of %s coins"
// gives "", " of " and " coins". A repeated exact id replaces the earlier one, while patterns pile
// up in file order.
void Translation::add(std::string id, std::string translation) {
  if (id.find(kPlaceholder) == std::string::npos) {
    exact_.insert_or_assign(std::move(id), std::move(translation));
    return;
  }
  Pattern p;
  std::size_t from = 0;
  for (std::size_t at; (at = id.find(kPlaceholder, from)) != std::string::npos;
       from = at + kPlaceholder.size())
    p.pieces.push_back(id.substr(from, at - from));
  p.pieces.push_back(id.substr(from));
  p.translation = std::move(translation);
  patterns_.push_back(std::move(p));
}

std::optional<std::vector<std::string>> Translation::match(const Pattern& p,
                                                           std::string_view text) {
  const std::string& head = p.pieces.front();
  const std::string& tail = p.pieces.back();
  // The size test keeps head and tail from claiming the same characters of a short text.
  if (text.size() < head.size() + tail.size() || !text.starts_with(head) || !text.ends_with(tail))
    return std::nullopt;
  // With the pieces "", " of " and " coins", the text "3 of 10 coins" leaves "3 of 10" here; " of
  // " is found at 1, giving the parts "3" and "10".
  std::string_view middle = text.substr(head.size(), text.size() - head.size() - tail.size());
  std::vector<std::string> parts;
  // Each inner piece is found leftmost after a non-empty part; the last part takes the rest.
  for (std::size_t k = 1; k + 1 < p.pieces.size(); ++k) {
    const std::string& piece = p.pieces[k];
    const std::size_t at = piece.empty() ? 1 : middle.find(piece, 1);
    // An empty piece sets `at` to 1 without a search, so the bound check is needed when nothing is
    // left of the middle.
    if (at == std::string_view::npos || at > middle.size()) return std::nullopt;
    parts.emplace_back(middle.substr(0, at));
    middle.remove_prefix(at + piece.size());
  }
  if (middle.empty()) return std::nullopt;
  parts.emplace_back(middle);
  // A %s stands for a part of one line: lines put together are translated each on its own.
  for (const std::string& part : parts)
    if (part.find('\n') != std::string::npos) return std::nullopt;
  return parts;
}

std::string Translation::translate(std::string_view text, int depth) const {
  if (auto it = exact_.find(std::string(text)); it != exact_.end()) return it->second;
  // At depth 0 only exact entries apply. This ends the recursion even for a pattern that captures
  // nearly its whole text.
  if (depth == 0) return std::string(text);
  // A text some entry covers as a whole must not be split, since its msgid may contain the line
  // break. The lines keep the same depth: they hold no break, so they cannot split again.
  if (!covers_whole(text) && text.find('\n') != std::string_view::npos) {
    // Lines a component put together (a notice of several things): each on its own.
    std::string out;
    for (std::size_t from = 0;;) {
      const std::size_t end = text.find('\n', from);
      out += translate(text.substr(from, end - from), depth);
      if (end == std::string_view::npos) return out;
      out += '\n';
      from = end + 1;
    }
  }
  // The first match in catalogue order wins, so a broad pattern hides the narrower ones after it.
  for (const Pattern& p : patterns_) {
    const auto parts = match(p, text);
    if (!parts) continue;
    std::string out;
    std::size_t next = 0, from = 0;
    for (std::size_t at; (at = p.translation.find(kPlaceholder, from)) != std::string::npos;
         from = at + kPlaceholder.size()) {
      out += p.translation.substr(from, at - from);
      // Parts fill the placeholders in order, so a translation cannot swap them. A placeholder
      // beyond the last part becomes empty.
      if (next < parts->size()) out += translate((*parts)[next++], depth - 1);
    }
    out += p.translation.substr(from);
    return out;
  }
  return std::string(text);
}

bool Translation::covers_whole(std::string_view text) const {
  if (exact_.contains(std::string(text))) return true;
  for (const Pattern& p : patterns_)
    if (match(p, text)) return true;
  return false;
}

// Needs an entry for the whole text or for each of its lines. What a %s captured is not checked
// itself.
bool Translation::covers(std::string_view text) const {
  if (covers_whole(text)) return true;
  if (text.find('\n') == std::string_view::npos) return false;
  for (std::size_t from = 0;;) {
    const std::size_t end = text.find('\n', from);
    if (!covers(text.substr(from, end - from))) return false;
    if (end == std::string_view::npos) return true;
    from = end + 1;
  }
}

std::optional<std::string> load_translations(const std::string& dir, Translations& out) {
  std::error_code ec;
  // A missing folder is no error and leaves `out` untouched.
  if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
  Translations read;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".po") continue;
    Translation t;
    if (auto e = Translation::load_file(entry.path().string(), t)) return e;
    // The file name without its extension is the language key: "de.po" is stored under "de".
    read.emplace(entry.path().stem().string(), std::move(t));
  }
  // If the folder could not be opened, the loop had nothing to go through and the reason is
  // reported here.
  if (ec) return dir + ": " + ec.message();
  out = std::move(read);
  return std::nullopt;
}

// Decodes UTF-8 by hand and looks for one Latin, Greek or Cyrillic letter. Digits, signs and
// letters of other scripts do not count.
bool has_words(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    char32_t c = lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    // Keeps the payload bits of the lead byte. For "é" (C3 A9), `more` is 1, the mask is 0x1F and
    // c is 3; the next byte makes it 0xE9.
    if (more) c = lead & (0x3F >> more);
    for (++i; more > 0 && i < text.size(); --more, ++i)
      c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    const bool latin = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    // 0xD7 and 0xF7 are the signs × and ÷, which sit among the accented letters.
    if (latin || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x370 && c <= 0x52F))
      return true;
  }
  return false;
}

// Falls back to the source language's catalogue, then to null. The result points into `all` and
// must not outlive it.
const Translation* catalogue_for(const Translations& all, std::string_view language) {
  if (auto it = all.find(language); it != all.end()) return &it->second;
  if (auto it = all.find(kSourceLanguage); it != all.end()) return &it->second;
  return nullptr;
}

std::string first_available_language(const std::vector<std::string>& preferred,
                                     const Translations& available) {
  for (const std::string& language : preferred) {
    // The source language needs no catalogue, as the texts are already written in it.
    if (language == kSourceLanguage || available.count(language) != 0) return language;
  }
  return {};
}

}  // namespace homerig
