/*
 * Starts the screen's clip when the screen opens, provided the stored music switch reads 0 and a
 * clip is named.
 */
#include "ui/music.h"

#include "engine/context.h"
#include "engine/pref_store.h"
#include "platform/services.h"
#include "wire/keys.h"

namespace homerig {

void Music::describe(Schema<Music>& s) {
  s.field("Clip", &Music::Clip).field("Source", &Music::Source);
}

void Music::on_open() {
  if (store().ReadInt(keys::kMusic) == 0 && !Clip.empty()) ctx().audio->play_once(Source, Clip);
}

}  // namespace homerig
