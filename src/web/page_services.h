#pragma once
// The small services of the page: the studio's page in a new tab, the decimal separator and the
// language of the browser, the debug log on the browser's console.

#include <string>

#include "platform/services.h"

namespace homerig {

// Opens http and https addresses in a new tab (without access back to the game's page); any
// other address is refused, as on the desktop, since it may come from a server reply.
class TabBrowser final : public Browser {
 public:
  explicit TabBrowser(bool is_iphone) : iphone_(is_iphone) {}
  void open(std::string_view address) override;
  bool is_iphone() const override { return iphone_; }

 private:
  bool iphone_;
};

// The browser's first language as a BCP 47 tag ("ru-RU", "en-US"); empty when it names none.
std::string browser_language();

// ',' for the languages that write decimal commas, as SystemLocale does for a POSIX locale.
class BrowserLocale final : public Locale {
 public:
  BrowserLocale();
  char decimal_separator() const override { return decimal_; }

 private:
  char decimal_;
};

class ConsoleLog final : public DebugLog {
 public:
  void line(std::string_view text) override;
};

}  // namespace homerig
