/*
 * Works out number and language preferences from POSIX locale names. The environment readers only
 * pick the variables; the parsing sits in functions that take plain text, so it can run on given
 * values without touching the process environment.
 */
#include "platform/os/system_locale.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace homerig {

namespace {

// Languages whose usual decimal separator is a comma. Languages not listed use a dot.
constexpr std::array<std::string_view, 30> kCommaLanguages = {
    "ru", "uk", "be", "kk", "bg", "sr", "mk", "de", "fr", "es", "it", "pt", "nl", "pl", "cs",
    "sk", "sl", "hr", "hu", "ro", "tr", "sv", "da", "nb", "nn", "fi", "et", "lv", "lt", "el"};

}  // namespace

char decimal_separator_for(std::string_view locale_name) {
  // "de_AT.UTF-8" gives "de". A name without any of these marks is kept whole, because substr
  // accepts npos as its length.
  const std::string_view language = locale_name.substr(0, locale_name.find_first_of("_.@"));
  const bool comma =
      std::find(kCommaLanguages.begin(), kCommaLanguages.end(), language) != kCommaLanguages.end();
  return comma ? ',' : '.';
}

namespace {

// "ru_RU.UTF-8@euro" -> "ru_RU" and "ru"; "ru" -> "ru"; "", "C" and "POSIX" -> nothing.
void add_language(std::string_view name, std::vector<std::string>& out) {
  const std::string_view full = name.substr(0, name.find_first_of(".@"));
  if (full.empty() || full == "C" || full == "POSIX") return;
  auto add = [&out](std::string_view language) {
    // Skips repeats, so each language keeps its first, most wanted place.
    if (!language.empty() && std::find(out.begin(), out.end(), language) == out.end())
      out.emplace_back(language);
  };
  add(full);
  add(full.substr(0, full.find('_')));
}

}  // namespace

std::vector<std::string> preferred_languages(const LanguageEnvironment& env) {
  std::string_view locale = env.lang;
  // An empty variable counts as unset and lets the next one decide.
  for (std::string_view name : {env.lc_all, env.lc_messages}) {
    if (!name.empty()) {
      locale = name;
      break;
    }
  }
  std::vector<std::string> out;
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  if (base.empty() || base == "C" || base == "POSIX") return out;
  // "de::ru" with locale "pt_BR.UTF-8" gives de, ru, pt_BR, pt: the empty item adds nothing.
  for (std::string_view rest = env.language; !rest.empty();) {
    const std::size_t colon = rest.find(':');
    add_language(rest.substr(0, colon), out);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  add_language(locale, out);
  return out;
}

std::vector<std::string> environment_languages() {
  // The views point into the environment and hold until it changes; the returned list owns copies.
  auto variable = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  return preferred_languages(
      {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")});
}

std::string_view environment_numeric_locale() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace homerig
