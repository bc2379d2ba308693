#pragma once
// The tap-sequence game on a 3 x 3 grid: each level flashes a fresh sequence of cells, as many as
// the level, in one of five colours; the player taps them back in order. A level won pays the
// job's game prize in dollars; one wrong tap shows the lose panel. Every value the instances share
// is in the store: one controller instance (`off` 1) flashes the sequence, and each cell control
// runs `Check` of an instance whose `button_int` names the cell.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

inline constexpr int kCells = 9;
inline constexpr int kColours = 5;
// Cell N's control is kCellWords[N - 1]; its highlight in colour K that word with
// kColourSuffixes[K - 1] after it ("sevenb").
inline constexpr std::string_view kCellWords[kCells] = {"one", "two",   "three", "four", "five",
                                                        "six", "seven", "eight", "nine"};
inline constexpr std::string_view kColourSuffixes[kColours] = {"g", "b", "o", "p", "pu"};

class Mini_Game : public Component {
 public:
  static void describe(Schema<Mini_Game>& s);
  // A new game at level 0 with score 0, the Play control shown.
  void on_open() override;
  // The score, the flash clock, the grid closed once every tap of the level is made; then Plus.
  void frame(float dt) override;
  // Begins the next level (the Play control).
  void Click();
  // Judges a tap on this instance's cell.
  void Check();
  // The controller's step: the grid shown or hidden, the next cell flashed every two seconds.
  void Plus();

  float timer = 2.0f;
  std::int32_t random = 0;
  std::int32_t randomcol = 0;
  std::int32_t level = 0;
  std::int32_t real_times = 0;
  std::int32_t checker = 0;
  std::int32_t i = 0;
  std::int32_t button_int = 0;
  std::int32_t level_check = 0;
  std::int32_t off = 0;
  std::int32_t c = 0;
  std::array<std::array<ObjectRef, kColours>, kCells> highlights;  // [cell - 1][colour - 1]
  std::array<ObjectRef, kCells> cells;                             // the tap controls
  ObjectRef button;
  ObjectRef Panel;
  ObjectRef Panel_Lose;
  ObjectRef Ad;
  TextRef ScoresText;
  TextRef information;

 private:
  void show_cells(bool shown) const;
  std::string scratch_;
};

// The results display: fills its three labels when its screen opens.
class Mini_game_lose : public Component {
 public:
  static void describe(Schema<Mini_game_lose>& s);
  void on_open() override;

  TextRef balanceText;
  TextRef scoreText;
  TextRef Best_scoreText;
};

// Shows its panel on Check; its own counter stays 0.
class Checker : public Component {
 public:
  static void describe(Schema<Checker>& s);
  void Check() { Panel.show(); }

  std::int32_t checker = 0;
  ObjectRef Panel;
};

}  // namespace homerig
