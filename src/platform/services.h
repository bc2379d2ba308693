#pragma once
// Small platform services: locale, random source, debug log, audio, animation, browser.

#include <string>
#include <string_view>
#include <vector>

namespace homerig {

class Locale {
 public:
  virtual ~Locale() = default;
  // '.' or ','; the group separator is the other one.
  virtual char decimal_separator() const = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  // Uniform integer in [low, high); returns low when high <= low.
  virtual int range_int(int low, int high) = 0;
  // Uniform float in [low, high].
  virtual float range_float(float low, float high) = 0;
};

// The single debug log of text lines. Nothing in the game reads it back.
class DebugLog {
 public:
  virtual ~DebugLog() = default;
  virtual void line(std::string_view text) = 0;
};

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays a clip once on the named audio source.
  virtual void play_once(std::string_view source, std::string_view clip) = 0;
  // A screen has opened and run its on_open: what it did not ask for of a lasting kind (music)
  // may end. The runtime calls it for each screen of a chain of openings.
  virtual void screen_opened() {}
};

class Animator {
 public:
  virtual ~Animator() = default;
  // Plays a named clip on a screen object, from its start.
  virtual void play(std::string_view object_id, std::string_view clip) = 0;
  // Switches the object's animator on.
  virtual void enable(std::string_view object_id) = 0;
  // A screen has opened (its objects are new, though their ids may repeat the last screen's);
  // called before any of its components runs.
  virtual void screen_opened() {}
};

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void open(std::string_view address) = 0;
  virtual bool is_iphone() const = 0;
};

}  // namespace homerig
