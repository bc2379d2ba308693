#pragma once
// The simulated ad networks' ad on screen as the window's overlay: an interstitial with its
// countdown to the close button, a rewarded video with its progress bar.

#include "platform/sim_ads/ads_on_screen.h"
#include "window/overlay.h"

namespace homerig {

// The overlay's words for what `view` shows (nothing shown for Kind::None).
OverlayView ad_overlay_view(const AdScreenView& view);

class AdOverlay final : public OverlaySource {
 public:
  // `ads` must outlive the overlay.
  explicit AdOverlay(AdsOnScreen& ads) : ads_(ads) {}
  OverlayView overlay() const override { return ad_overlay_view(ads_.on_screen()); }
  bool overlay_shown() const override { return ads_.on_screen().kind != AdScreenView::Kind::None; }
  bool overlay_unasked() const override {
    return ads_.on_screen().kind == AdScreenView::Kind::Interstitial;
  }
  void overlay_button() override { ads_.press_close(); }

 private:
  AdsOnScreen& ads_;
};

}  // namespace homerig
