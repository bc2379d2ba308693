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
  const std::string_view language = locale_name.substr(0, locale_name.find_first_of("_.@"));
  const bool comma =
      std::find(kCommaLanguages.begin(), kCommaLanguages.end(), language) != kCommaLanguages.end();
  return comma ? ',' : '.';
}

std::string_view environment_numeric_locale() {
  for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace homerig
