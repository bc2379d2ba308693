/*
 * Checks a context's service pointers one by one, so the message names the first that is null.
 */
#include "engine/context.h"

#include "wire/assert.h"

namespace homerig {

// Nothing ties this list to the fields of Context, so a new service needs its own line here.
// `screens` is left out because the runtime sets it.
void require_services(const Context& c) {
  HOMERIG_ASSERT(c.store, "the context has no store");
  HOMERIG_ASSERT(c.clock, "the context has no clock");
  HOMERIG_ASSERT(c.locale, "the context has no locale");
  HOMERIG_ASSERT(c.rng, "the context has no random source");
  HOMERIG_ASSERT(c.log, "the context has no debug log");
  HOMERIG_ASSERT(c.settings, "the context has no settings");
  HOMERIG_ASSERT(c.server, "the context has no server link");
  HOMERIG_ASSERT(c.animator, "the context has no animator");
  HOMERIG_ASSERT(c.audio, "the context has no audio");
  HOMERIG_ASSERT(c.browser, "the context has no browser");
  HOMERIG_ASSERT(c.timers, "the context has no waits");
  HOMERIG_ASSERT(c.ads, "the context has no ad networks");
  HOMERIG_ASSERT(c.physics, "the context has no physics");
}

}  // namespace homerig
