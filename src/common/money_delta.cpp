#include "common/money_delta.h"

namespace homerig {

void MoneyDelta::show(const TextRef& target, std::string_view text, Timers& timers) {
  ScreenObject* object = target.get();
  if (!object) return;
  // Cleared first so the revision moves even when the same change is shown twice in a row: the
  // hide of the first show must not cut the second one short.
  object->set_text("");
  object->set_text(text);
  const unsigned revision = object->revision();
  target.show();
  target.play(kMoneyDeltaClip);
  timers.after(kShownSeconds, alive_, [object, revision] {
    if (object->revision() == revision) object->set_shown(false);
  });
}

}  // namespace homerig
