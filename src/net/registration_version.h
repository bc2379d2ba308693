#pragma once
// The client report with the version number, and the outdated-version screen it may open.

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/schema.h"
#include "platform/clock.h"
#include "wire/version.h"

namespace homerig {

// The version this client reports; the server answers "True" when it is too old.
inline constexpr std::string_view kClientVersion = kGameVersion;
// The outdated-version screen, which holds `Fail_Version`.
inline constexpr int kOutdatedVersionScreen = 75;

class System_Information : public Component {
 public:
  static void describe(Schema<System_Information>& s);
  void on_open() override;

 private:
  Flow report();
};

// Marks the outdated-version screen; it has no behaviour of its own.
class Fail_Version : public Component {
 public:
  static void describe(Schema<Fail_Version>& s);
};

}  // namespace homerig
