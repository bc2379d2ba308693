#pragma once
// The flying game: a figure kept in the air by flaps while pipe pairs scroll in from the right.
// Every trigger contact of the figure scores a point and pays three seconds of mining income in
// bitcoin. A collision with anything but the sky ends the game: it says "Game over", how many gaps
// were passed and what they paid, and offers to play again or go home.

#include <cstdint>
#include <string>

#include "engine/body_ref.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// The figure. It flies where it started across the screen: contacts (the sky it presses against,
// a pipe) never carry it sideways, so it cannot slide past the end of the sky and out of sight.
// With `Hover` 1 it holds its place until the first flap, so the game starts when the player does
// (the ground ends it).
class Bird : public Component {
 public:
  static void describe(Schema<Bird>& s);
  void on_open() override;
  // The flap asked for since the last frame, then the tilt.
  void frame(float dt) override;
  // Asks for a flap; several in one frame make one.
  void Up();

  float force = 0.0f;  // the upward speed a flap gives a body of mass 1
  BodyRef rigidbody;
  std::int32_t check = 0;
  std::int32_t Hover = 0;

 private:
  Vec2 start_;  // where the figure flies across the screen, and where it hovers
  bool flown_ = false;
};

// Spawns a pipe pair every two seconds and scores on its own body's trigger contacts. A collision
// of its body with any body but `Sky` ends the game: no more pipes, no more points, and
// `GameOver` shows with the gaps passed in `GapsText` and the bitcoin they paid in `PaidText`.
class Game_ : public Component {
 public:
  static void describe(Schema<Game_>& s);
  void on_open() override;

  TextRef scoreText;
  TextRef moneyText;
  ObjectRef pipes;  // a template
  ObjectRef restartButton;
  BodyRef Object;
  std::int32_t score = 0;
  BodyRef Sky;
  ObjectRef GameOver;
  TextRef GapsText;
  TextRef PaidText;

 private:
  Flow spawner();
  void scored();
  void over();
  bool over_ = false;
  float paid_ = 0.0f;
  std::string scratch_;
};

// One pipe pair, a component of the pair's template: each copy gets its own.
class Pipes : public Component {
 public:
  static void describe(Schema<Pipes>& s);
  // Takes a random height and schedules the copy's removal six seconds on.
  void on_open() override;
  // Scrolls towards the point one unit behind it.
  void frame(float dt) override;

  float speed = 0.0f;
  BodyRef Object;
};

}  // namespace homerig
