#pragma once
// What a page script may read of the running game: the open screen, an object's text and where
// it is on the page, a stored value. The browser tests drive the game through the phone's own
// input (touches at these places, the keyboard) and check it through these readings; nothing
// here changes the game. homerig_web.js offers them as Module.homerigProbe.

#include "engine/pref_store.h"
#include "engine/runtime.h"
#include "window/overlay.h"

namespace homerig {

// All outlive the probe's use; set once the game runs, cleared (nullptr) when it stops.
void set_page_probe(Runtime* runtime, PrefStore* store, const OverlaySource* overlay);

}  // namespace homerig
