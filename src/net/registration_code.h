#pragma once
// The player code: drawn once per install on the start screen and acknowledged by the server.

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Expected on the start screen (index 0), which re-entry and bans reopen after clearing
// "TutorialEmail" so that the acknowledgement is asked again.
class SendEmail : public Component {
 public:
  static void describe(Schema<SendEmail>& s);
  void on_open() override;

 private:
  Flow acknowledge();
};

// The range of a drawn code: seven digits, the upper bound exclusive (9999999 is never drawn).
inline constexpr int kCodeLow = 1000000;
inline constexpr int kCodeHighExclusive = 9999999;

}  // namespace homerig
