#pragma once
// The system browser through xdg-open.

#include "platform/services.h"

namespace homerig {

// Only http and https addresses are opened: anything else (a file path, an option-like text) is
// refused, since the address may come from a server reply. xdg-open runs detached from an argument
// vector, never through a shell; the game does not wait for it.
class XdgBrowser final : public Browser {
 public:
  explicit XdgBrowser(bool is_iphone) : iphone_(is_iphone) {}
  void open(std::string_view address) override;
  bool is_iphone() const override { return iphone_; }

 private:
  bool iphone_;
};

// True for the addresses XdgBrowser hands to xdg-open.
bool is_web_address(std::string_view address);

}  // namespace homerig
