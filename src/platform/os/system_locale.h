#pragma once
// The decimal separator of the user's environment.

#include <string_view>

#include "platform/services.h"

namespace homerig {

// ',' when the language of the numeric locale writes decimal commas (ru, de, fr, ...), else '.'.
// `locale_name` is a POSIX locale name such as "ru_RU.UTF-8"; empty, "C" and "POSIX" give '.'.
char decimal_separator_for(std::string_view locale_name);

// The numeric locale as the C library resolves it: LC_ALL, else LC_NUMERIC, else LANG.
std::string_view environment_numeric_locale();

class SystemLocale final : public Locale {
 public:
  SystemLocale() : decimal_(decimal_separator_for(environment_numeric_locale())) {}
  char decimal_separator() const override { return decimal_; }

 private:
  char decimal_;
};

}  // namespace homerig
