/*
 * Polls the choice and the readiness on each frame, so a finished load or a new server choice
 * shows without any event.
 */
#include "ads/video_status.h"

#include "engine/context.h"
#include "engine/pref_store.h"
#include "platform/ad_networks.h"
#include "wire/keys.h"

namespace homerig {

void Video_Status::describe(Schema<Video_Status>& s) {
  s.field("Text", &Video_Status::Text).field("Buttons", &Video_Status::Buttons);
}

bool Video_Status::ready() const {
  // The second network's state is read from the stored flag; the first is asked directly.
  if (store().ReadInt(keys::kAds) == 1) return store().ReadInt(keys::kOnRewardedAdLoaded) == 1;
  return ctx().ads->first().rewarded_loaded();
}

void Video_Status::frame(float) {
  const bool loaded = ready();
  Text.set_text(loaded ? "The video is ready" : "The video is not ready yet");
  for (const ObjectRef& b : Buttons) b.set_enabled(loaded);
}

}  // namespace homerig
