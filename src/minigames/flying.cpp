/*
 * Flies a body that holds its place across the screen while the pipes move past it. `Up` raises a
 * flag, which the next `Bird::frame` turns into an impulse and lowers. `Game_` spawns copies of
 * the pipe template; a copy picks its own height, scrolls and expires without the spawner.
 * Contacts of `Game_::Object` drive points and the end, and once `over_` is set they are ignored
 * and spawning stops.
 */
#include "minigames/flying.h"

#include <cmath>
#include <numbers>

#include "common/amounts.h"
#include "engine/pref_store.h"
#include "platform/services.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr float kSpawnAhead = 6.0f;  // world units to the right of the spawner's body
constexpr double kSpawnEvery = 2.0;  // seconds of game time
constexpr double kPipeLife = 6.0;
constexpr float kPipeLow = -4.83f, kPipeHigh = -2.83f;
constexpr float kRewardSeconds = 3.0f;

}  // namespace

void Bird::describe(Schema<Bird>& s) {
  s.field("force", &Bird::force);
  s.field("rigidbody", &Bird::rigidbody);
  s.field("check", &Bird::check);
  s.field("Hover", &Bird::Hover);
  s.op("Up", &Bird::Up);
}

void Bird::on_open() {
  start_ = rigidbody.position();
  rigidbody.on_contact(this, [this](const BodyContact& contact) {
    if (contact.kind == ContactKind::Collision) log("aaaa");
  });
}

void Bird::Up() { check = 1; }

void Bird::frame(float) {
  // `check` is lowered at the end of the frame, so the first flap is remembered here and ends the
  // hover for good.
  flown_ = flown_ || check == 1;
  const Vec2 v = rigidbody.velocity();
  if (Hover == 1 && !flown_) {
    rigidbody.apply_impulse({-v.x, -v.y});
    rigidbody.set_position(start_);
    rigidbody.rotate_to(0.0f);
    return;
  }
  // With a body of mass 1 the vertical velocity becomes exactly `force`, whatever it was, and
  // the sideways one 0.
  const float up = check == 1 ? force - v.y : 0.0f;
  // Falling at 3 with `force` 5, a flap takes an impulse of 8; without a flap `up` is 0 and the
  // fall goes on.
  if (up != 0.0f || v.x != 0.0f) rigidbody.apply_impulse({-v.x, up});
  // Stopping the sideways speed does not undo a shift already made, so the body is put back; its
  // height is kept.
  if (const Vec2 at = rigidbody.position(); at.x != start_.x)
    rigidbody.set_position({start_.x, at.y});
  rigidbody.rotate_to(2.0f * rigidbody.velocity().y);
  check = 0;
}

void Game_::describe(Schema<Game_>& s) {
  // A game in play: an interstitial waits until its screen closes.
  s.busy();
  s.field("scoreText", &Game_::scoreText);
  s.field("moneyText", &Game_::moneyText);
  s.field("pipes", &Game_::pipes);
  s.field("restartButton", &Game_::restartButton);
  s.field("Object", &Game_::Object);
  s.field("score", &Game_::score);
  s.field("Sky", &Game_::Sky);
  s.field("GameOver", &Game_::GameOver);
  s.field("GapsText", &Game_::GapsText);
  s.field("PaidText", &Game_::PaidText);
}

void Game_::on_open() {
  score = 0;
  Object.on_contact(this, [this](const BodyContact& contact) {
    if (over_) return;
    if (contact.kind == ContactKind::Trigger) {
      scored();
    } else if (contact.other != Sky.get()) {
      over();
    }
  });
  start(spawner());
}

void Game_::over() {
  over_ = true;
  GapsText.set_text("Gaps passed: " + int_text(score));
  std::string paid = "They paid ";
  paid += bitcoin_text(paid_, decimal());
  paid += kBitcoinUnit;
  PaidText.set_text(paid);
  GameOver.show();
}

// `over_` is tested after each wait, so a wait still running when the game ends wakes to no
// further spawn.
Flow Game_::spawner() {
  while (!over_) {
    const Vec2 at = Object.position();
    Object.spawn(pipes, {at.x + kSpawnAhead, at.y});
    co_await seconds(kSpawnEvery);
  }
}

void Game_::scored() {
  ++score;
  scratch_ = "Score: ";
  scratch_ += int_text(score);
  scoreText.set_text(scratch_);
  PrefStore& st = store();
  // At 0.5 a second a point pays 1.5. The balance is read afresh, so income stored since the last
  // point is kept.
  const float reward = st.ReadFloat(keys::kProfitSec) * kRewardSeconds;
  const float balance = st.ReadFloat(keys::kBalance) + reward;
  moneyText.set_text(float_text(balance, decimal()));
  st.WriteFloat(keys::kBalance, balance);
  paid_ += reward;
}

void Pipes::describe(Schema<Pipes>& s) {
  s.field("speed", &Pipes::speed);
  s.field("Object", &Pipes::Object);
}

void Pipes::on_open() {
  const Vec2 at = Object.position();
  Object.set_position({at.x, ctx().rng->range_float(kPipeLow, kPipeHigh)});
  Object.remove_after(kPipeLife);
}

void Pipes::frame(float dt) {
  const Vec2 at = Object.position();
  const float a = Object.angle() * std::numbers::pi_v<float> / 180.0f;
  // One unit behind along its own right direction; a move-towards step never passes it.
  const Vec2 target{at.x - std::cos(a), at.y - std::sin(a)};
  const float step = speed * dt;
  // The target is one unit away, so the fraction is also the distance: speed 3 over 0.02 s moves
  // 0.06. A long frame moves one unit at most.
  if (step >= 1.0f) {
    Object.set_position(target);
    return;
  }
  Object.set_position({at.x + (target.x - at.x) * step, at.y + (target.y - at.y) * step});
}

}  // namespace homerig
