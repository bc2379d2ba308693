/*
 * Fills a HostServices with pointers to this platform's own members, so the platform must outlive
 * each session built on it; store, server link and timers are left for the session.
 */
#include "host/headless_platform.h"

namespace homerig {

HostServices HeadlessPlatform::services(HttpClient* through) {
  HostServices s;
  s.context.clock = &clock;
  s.context.locale = &locale;
  s.context.rng = &rng;
  s.context.log = &log;
  s.context.settings = &settings;
  s.context.animator = &animator;
  s.context.audio = &audio;
  s.context.browser = &browser;
  s.context.ads = &ads;
  s.context.physics = &physics;
  s.http = through ? through : &http;
  return s;
}

}  // namespace homerig
