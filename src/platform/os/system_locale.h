#pragma once
// The decimal separator and the languages of the user's environment.

#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"

namespace homerig {

// ',' when the language of the numeric locale writes decimal commas (ru, de, fr, ...), else '.'.
// `locale_name` is a POSIX locale name such as "ru_RU.UTF-8"; empty, "C" and "POSIX" give '.'.
char decimal_separator_for(std::string_view locale_name);

// The numeric locale as the C library resolves it: LC_ALL, else LC_NUMERIC, else LANG.
std::string_view environment_numeric_locale();

// The languages the user asked for, most wanted first, as gettext reads them: the list in
// LANGUAGE ("de:ru", used only when the messages locale is not C or POSIX), else the language of
// LC_ALL, else of LC_MESSAGES, else of LANG. "pt_BR.UTF-8" gives "pt_BR" then "pt".
struct LanguageEnvironment {
  std::string_view language, lc_all, lc_messages, lang;
};
std::vector<std::string> preferred_languages(const LanguageEnvironment& env);
// The same from this process's environment.
std::vector<std::string> environment_languages();

class SystemLocale final : public Locale {
 public:
  SystemLocale() : decimal_(decimal_separator_for(environment_numeric_locale())) {}
  char decimal_separator() const override { return decimal_; }

 private:
  char decimal_;
};

}  // namespace homerig
