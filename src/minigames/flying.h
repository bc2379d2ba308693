#pragma once
// The flying game: a figure kept in the air by flaps while pipe pairs scroll in from the right.
// Every trigger contact of the figure scores a point and pays three seconds of mining income in
// bitcoin; collisions only log. The game never ends: it runs until the player leaves the screen.

#include <cstdint>
#include <string>

#include "engine/body_ref.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// The figure.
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
};

// Spawns a pipe pair every two seconds and scores on its own body's trigger contacts.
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

 private:
  Flow spawner();
  void scored();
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
