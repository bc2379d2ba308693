/*
 * Passes web addresses and log lines out to the browser and derives the decimal separator from the
 * browser's language.
 */
#include "web/page_services.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>

#include "platform/os/system_locale.h"
#include "platform/os/xdg_browser.h"
#include "web/browser_calls.h"

namespace homerig {

void TabBrowser::open(std::string_view address) {
  if (!is_web_address(address)) return;
  // The copy supplies the terminating NUL that a string_view need not have.
  homerig_open_tab(std::string(address).c_str());
}

std::string browser_language() {
  char* text = homerig_language();
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

BrowserLocale::BrowserLocale() {
  // "ru-RU" as the POSIX name "ru_RU" the desktop's rule reads.
  std::string name = browser_language();
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  decimal_ = decimal_separator_for(name);
}

void ConsoleLog::line(std::string_view text) {
  // The precision bounds the read for the same reason: the view may end without a NUL.
  std::fprintf(stderr, "log: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace homerig
