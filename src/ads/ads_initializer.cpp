/*
 * Starts the second network with a listener that only logs. Both callbacks capture this, so the
 * component's owner token goes to the network with them.
 */
#include "ads/ads_initializer.h"

#include "engine/context.h"
#include "engine/pref_store.h"
#include "engine/settings.h"
#include "platform/ad_networks.h"
#include "platform/services.h"
#include "wire/keys.h"

namespace homerig {

void AdsInitializer::describe(Schema<AdsInitializer>&) {}

void AdsInitializer::on_open() {
  PrefStore& st = store();
  // Cleared before the network starts: a 1 left in either flag would make the components that load
  // at opening skip their load.
  st.WriteInt(keys::kOnInterstitialAdLoaded, 0);
  st.WriteInt(keys::kOnRewardedAdLoaded, 0);
  const bool iphone = ctx().browser->is_iphone();
  const std::string& game_id =
      ctx().settings->get(iphone ? SettingId::AdsSecondGameIdIphone : SettingId::AdsSecondGameId);
  SecondInitListener listener;
  listener.completed = [this] { log("Ads initialization complete."); };
  listener.failed = [this](const AdError& e) {
    log("Ads initialization failed: " + e.kind + " - " + e.message);
  };
  ctx().ads->second().initialize(game_id, false, true, std::move(listener), alive());
}

}  // namespace homerig
