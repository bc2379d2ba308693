#pragma once
// Every service of the headless platform in one place, for script mode, tests, fuzz targets and
// benchmarks: a clock the caller moves, a fixed locale, a seeded random source, a scripted server,
// services that record what the game asked of them, and the real physics engine (deterministic,
// so scripts check positions).

#include "engine/settings.h"
#include "host/host_services.h"
#include "platform/box2d/box2d_physics.h"
#include "platform/headless/headless_services.h"
#include "platform/headless/scripted_http.h"
#include "platform/sim_ads/scripted_ads.h"

namespace homerig {

struct HeadlessPlatform {
  HeadlessPlatform() {
    browser.bind_iphone([this] { return settings.get_int(SettingId::PlatformIsIphone) == 1; });
  }
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  // The services wired into a context; `http` is the scripted server unless the host passes its
  // own client (a real server, a wrapper that counts requests).
  HostServices services(HttpClient* through = nullptr);

  GameSettings settings;
  ManualClock clock;
  FixedLocale locale;
  SeededRandom rng;
  MemoryLog log;
  RecordingAnimator animator;
  RecordingAudio audio;
  RecordingBrowser browser;  // an iPhone when the setting platform_is_iphone is 1
  ScriptedHttp http;
  // Both ad networks, answering what the test or script says; a restart of the game resets them.
  ScriptedAds ads;
  Box2dPhysics physics;
};

}  // namespace homerig
