#pragma once
// Named animation clips played on screen objects, sampled by the drawer every frame.
//
// The game names its clips after the screen objects they belong to ("Profit_left", "Text_1.2");
// a table (kClipTable) maps each name onto one of a few drawn kinds. A name not in the table
// plays as a pulse. Objects are known by id only, so the animator never holds a pointer into a
// screen; the window forgets the old screen's clips when the screen changes.

#include <string>
#include <string_view>
#include <unordered_map>

#include "common/money_delta.h"
#include "platform/services.h"

namespace homerig {

enum class ClipKind { FadeIn, FadeOut, Slide, Pulse, CoinPop, Type, Rise };

struct ClipDef {
  std::string_view name;
  ClipKind kind;
  float seconds;
};

// Clip names the game plays, then the kind names themselves so screen authors may use them.
inline constexpr ClipDef kClipTable[] = {
    {"Profit_left", ClipKind::CoinPop, 0.9f},
    {"Ptofit_right", ClipKind::CoinPop, 0.9f},
    {"Text_1", ClipKind::Type, 0.8f},
    {"Text_1.2", ClipKind::Type, 0.8f},
    {"Text_1.3", ClipKind::Type, 0.8f},
    {"Text_1.4", ClipKind::Type, 0.8f},
    {"Text_2", ClipKind::Type, 0.8f},
    {"Text_2.2", ClipKind::Type, 0.8f},
    {"Text_2.3", ClipKind::Type, 0.8f},
    {"Text_2.4", ClipKind::Type, 0.8f},
    {"Text_3", ClipKind::Type, 0.8f},
    {"Text_3.2", ClipKind::Type, 0.8f},
    {"Text_3.3", ClipKind::Type, 0.8f},
    {"Text_3.4", ClipKind::Type, 0.8f},
    {"Text_4", ClipKind::Type, 0.8f},
    {"Text_4.2", ClipKind::Type, 0.8f},
    {"Text_4.3", ClipKind::Type, 0.8f},
    {"Text_4.4", ClipKind::Type, 0.8f},
    {"Animation_On", ClipKind::FadeIn, 0.3f},
    {"Animation_Off", ClipKind::FadeOut, 0.3f},
    {"fade_in", ClipKind::FadeIn, 0.3f},
    {"fade_out", ClipKind::FadeOut, 0.3f},
    {"slide", ClipKind::Slide, 0.35f},
    {"pulse", ClipKind::Pulse, 0.4f},
    {"coin_pop", ClipKind::CoinPop, 0.9f},
    {"type", ClipKind::Type, 0.8f},
    {kMoneyDeltaClip, ClipKind::Rise, static_cast<float>(MoneyDelta::kShownSeconds)},
    {"rise", ClipKind::Rise, 1.2f},
};

// The clip for a name; unknown names give the pulse.
const ClipDef& find_clip(std::string_view name);

// How a clip changes an object at one moment. The identity draws the object as it stands.
struct ClipEffect {
  float alpha = 1.0f;
  float dx = 0.0f, dy = 0.0f;  // canvas units
  float scale = 1.0f;          // about the object's centre
  float reveal = 1.0f;         // share of the text's characters shown
};

// The effect of `kind` at `t` seconds into a clip of `seconds`. Past the end every kind is the
// identity except the fade out and the rise, which keep the object invisible until another clip
// plays.
ClipEffect sample_clip(ClipKind kind, float t, float seconds);

class ClipAnimator final : public Animator {
 public:
  void play(std::string_view object_id, std::string_view clip) override;
  // An object's own animator, switched on, plays once as a pulse: the window knows no animation
  // of the object beyond the clips of the table.
  void enable(std::string_view object_id) override { play(object_id, "pulse"); }

  // Moves the animator's own time on by the real frame time.
  void advance(float dt) { now_ += dt; }
  ClipEffect effect(const std::string& object_id) const;
  // True while some clip has not reached its end: its objects change from one moment to the next.
  bool animating() const;
  void clear() { playing_.clear(); }
  // Forgets the clips that started before the current moment: those of a screen just closed.
  void forget_before_now();

 private:
  struct Playing {
    const ClipDef* clip;
    double start;
  };
  double now_ = 0.0;
  std::unordered_map<std::string, Playing> playing_;
};

}  // namespace homerig
