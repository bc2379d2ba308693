#include "ui/fx.h"

#include "platform/services.h"

namespace homerig {

void Fx::describe(Schema<Fx>& s) {
  s.field("Clip", &Fx::Clip).field("Source", &Fx::Source).field("Button", &Fx::Button);
  s.op("Click", &Fx::Click);
}

void Fx::on_open() {
  Button.on_tap([this] { Click(); });
}

void Fx::Click() {
  if (!Clip.empty() && ctx().audio) ctx().audio->play_once(Source, Clip);
}

}  // namespace homerig
