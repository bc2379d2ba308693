#include "window/clip_animator.h"

#include <algorithm>
#include <cmath>

namespace homerig {

namespace {

float ease_out(float u) { return 1.0f - (1.0f - u) * (1.0f - u); }

}  // namespace

const ClipDef& find_clip(std::string_view name) {
  for (const ClipDef& c : kClipTable)
    if (c.name == name) return c;
  return find_clip("pulse");
}

ClipEffect sample_clip(ClipKind kind, float t, float seconds) {
  ClipEffect e;
  const float u = seconds > 0.0f ? std::clamp(t / seconds, 0.0f, 1.0f) : 1.0f;
  switch (kind) {
    case ClipKind::FadeIn:
      e.alpha = u;
      break;
    case ClipKind::FadeOut:
      e.alpha = 1.0f - u;
      break;
    case ClipKind::Slide:
      e.dx = -120.0f * (1.0f - ease_out(u));
      e.alpha = u;
      break;
    case ClipKind::Pulse:
      e.scale = 1.0f + 0.12f * std::sin(u * 3.14159265f);
      break;
    case ClipKind::CoinPop:
      // Rises and fades: the coin figure floats up from where it was written.
      if (u >= 1.0f) break;
      e.dy = -80.0f * ease_out(u);
      e.scale = 0.8f + 0.4f * std::min(1.0f, u * 4.0f);
      e.alpha = u < 0.6f ? 1.0f : 1.0f - (u - 0.6f) / 0.4f;
      break;
    case ClipKind::Type:
      e.reveal = u;
      break;
    case ClipKind::Rise:
      // A money change ("+100 $"): floats up from where it is written, holds, then fades out
      // and stays out, so the moment the game hides it again cannot flash it back.
      e.dy = -50.0f * ease_out(u);
      e.alpha = u < 0.7f ? 1.0f : std::max(0.0f, 1.0f - (u - 0.7f) / 0.3f);
      break;
  }
  return e;
}

void ClipAnimator::play(std::string_view object_id, std::string_view clip) {
  playing_[std::string(object_id)] = Playing{&find_clip(clip), now_};
}

void ClipAnimator::forget_before_now() {
  std::erase_if(playing_, [&](const auto& entry) { return entry.second.start < now_; });
}

bool ClipAnimator::animating() const {
  for (const auto& [id, p] : playing_)
    if (now_ - p.start < static_cast<double>(p.clip->seconds)) return true;
  return false;
}

ClipEffect ClipAnimator::effect(const std::string& object_id) const {
  const auto it = playing_.find(object_id);
  if (it == playing_.end()) return {};
  const Playing& p = it->second;
  return sample_clip(p.clip->kind, static_cast<float>(now_ - p.start), p.clip->seconds);
}

}  // namespace homerig
