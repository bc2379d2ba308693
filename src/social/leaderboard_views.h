#pragma once
// The leaderboard screens: the top five rows as the server writes them, the player's own place,
// the bitcoin missing to the next place, and the transition that touches the leaderboard's
// date and moves on to the leaderboard.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// One of the five top rows: asks for the row of its place word when the screen opens and shows
// the reply exactly as it came.
class TopPlaceRow : public Component {
 public:
  void on_open() override;
  TextRef PlaceText;

 protected:
  explicit TopPlaceRow(std::string_view word) : word_(word) {}
  template <class Row>
  static void describe_row(Schema<Row>& s) {
    s.field("PlaceText", &Row::PlaceText);
  }

 private:
  Flow ask();
  std::string_view word_;  // "First" ... "Fifth" ("Forth" without a u)
};

class FirstPlace : public TopPlaceRow {
 public:
  FirstPlace() : TopPlaceRow("First") {}
  static void describe(Schema<FirstPlace>& s) { describe_row(s); }
};
class SecondPlace : public TopPlaceRow {
 public:
  SecondPlace() : TopPlaceRow("Second") {}
  static void describe(Schema<SecondPlace>& s) { describe_row(s); }
};
class ThirdPlace : public TopPlaceRow {
 public:
  ThirdPlace() : TopPlaceRow("Third") {}
  static void describe(Schema<ThirdPlace>& s) { describe_row(s); }
};
class ForthPlace : public TopPlaceRow {
 public:
  ForthPlace() : TopPlaceRow("Forth") {}
  static void describe(Schema<ForthPlace>& s) { describe_row(s); }
};
class FifthPlace : public TopPlaceRow {
 public:
  FifthPlace() : TopPlaceRow("Fifth") {}
  static void describe(Schema<FifthPlace>& s) { describe_row(s); }
};

// The player's place as stored ("Leaderboard") with the name, read when the screen opens and
// written every frame: the number alone when `check` is 1, else "12. Miner".
class YourPlace : public Component {
 public:
  static void describe(Schema<YourPlace>& s);
  void on_open() override;
  void frame(float dt) override;

  TextRef PlaceText;
  std::int32_t check = 0;
  std::string name;
  std::int32_t place = 0;

 private:
  std::string line_;  // made once at opening
};

// The distance to the next place: "You are on the first place" for the answer "true", else
// "To the next place: " with the bitcoin amount rounded to four decimals.
class Next_Place : public Component {
 public:
  static void describe(Schema<Next_Place>& s);
  void on_open() override;

  TextRef ScoresText;
  std::string answer;

 private:
  Flow ask();
};

// After `timer` seconds touches the leaderboard's date, once, and when that request completes
// (answered or failed alike) opens the leaderboard, screen 8.
class Open_date : public Component {
 public:
  static void describe(Schema<Open_date>& s);
  void frame(float dt) override;

  float timer = 1.0f;

 private:
  Flow touch();
  bool sent_ = false;
};

}  // namespace homerig
