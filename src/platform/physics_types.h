#pragma once
// The plain values the physics interface shares with screen files and body references: points,
// body types and contact kinds. physics.h adds the engine itself; only what simulates bodies
// includes that.

namespace homerig {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;
  bool operator==(const Vec2&) const = default;
};

enum class BodyType { Static, Kinematic, Dynamic };

// A trigger contact involves at least one sensor; a collision involves none.
enum class ContactKind { Trigger, Collision };

}  // namespace homerig
