#include "ui/fx.h"

#include "engine/pref_store.h"
#include "platform/services.h"
#include "wire/keys.h"

namespace homerig {

void Fx::describe(Schema<Fx>& s) {
  s.field("Clip", &Fx::Clip).field("Source", &Fx::Source).field("Button", &Fx::Button);
  s.op("Click", &Fx::Click);
}

void Fx::on_open() {
  Button.on_tap([this] { Click(); });
}

void Fx::Click() {
  // The effects switch of the settings screen: 1 is off.
  if (store().ReadInt(keys::kFx) == 1) return;
  if (!Clip.empty() && ctx().audio) ctx().audio->play_once(Source, Clip);
}

}  // namespace homerig
