#pragma once
// Two guards of the account: the connection watchdog and the re-entry form.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Asks the server every second (first after 2 s) and leaves for screen `Level` on the first
// error; it does not wait for earlier replies, so several checks may be outstanding.
class Check_Internet : public Component {
 public:
  static void describe(Schema<Check_Internet>& s);
  void frame(float dt) override;

  float timer = 2.0f;
  std::int32_t Level = 0;

 private:
  Flow check();
};

// The way back after a ban or a lost acknowledgement.
class Reenter : public Component {
 public:
  static void describe(Schema<Reenter>& s);

  // Bound to the re-entry input's edits: copies the typed text into `checker`.
  void Email();
  // Bound to the confirm control: sends `checker` to the server.
  void Check();
  // Bound to the restart control: asks for the acknowledgement again on the start screen.
  void Click();

  std::string checker;
  InputRef Inputfield;
  TextRef ScoresText;

 private:
  Flow reenter();
};

}  // namespace homerig
