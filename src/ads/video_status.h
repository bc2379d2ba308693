#pragma once
// The rewarded video's readiness, where the player asks for one.

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Ours. Every frame, for the network the server chose ("Ads" 1: the second, whose loaded flag is
// "On_Rewarded_Ad_Loaded"; else the first): `Text` says whether a video is loaded ("The video is
// ready", "The video is not ready yet"), and the `Buttons` that play one look disabled while it is
// not, so a tap that can play nothing is never the only answer.
class Video_Status : public Component {
 public:
  static void describe(Schema<Video_Status>& s);
  void frame(float dt) override;

  TextRef Text;
  RefList Buttons;

 private:
  bool ready() const;
};

}  // namespace homerig
