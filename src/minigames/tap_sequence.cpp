/*
 * Plays a repeat-the-sequence game whose instances meet in the store. `Click` starts a level,
 * `Plus` then draws and flashes one cell per step and opens the grid, and `Check` compares taps
 * with the stored cells. `kSequenceLevel` holds the level, `kCheckPlayGame` the taps made in it,
 * `kLevelCheck` the right ones so far, and `kCheckGame` is 1 once the sequence has been shown.
 * `Plus` counts with its instance's own `level` and `real_times`, so `Click` has to run on the
 * instance whose `off` is 1.
 */
#include "minigames/tap_sequence.h"

#include "common/dollar_math.h"
#include "engine/pref_store.h"
#include "platform/services.h"
#include "wire/index.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr float kFlashEvery = 2.0f;
constexpr float kDarkFrom = 1.0f;  // a lit cell goes dark for the last second of its step

void write_zero(PrefStore& st, std::string_view key) { st.WriteInt(key, 0); }

}  // namespace

void Mini_Game::describe(Schema<Mini_Game>& s) {
  // A game in play: an interstitial waits until its screen closes.
  s.busy();
  s.field("timer", &Mini_Game::timer);
  s.field("random", &Mini_Game::random);
  s.field("randomcol", &Mini_Game::randomcol);
  s.field("level", &Mini_Game::level);
  s.field("real_times", &Mini_Game::real_times);
  s.field("checker", &Mini_Game::checker);
  s.field("i", &Mini_Game::i);
  s.field("button_int", &Mini_Game::button_int);
  // Indices here start at 0: cell 6 with colour 1 registers "sevenb", the highlight of the seventh
  // cell in the second colour.
  for (int cell = 0; cell < kCells; ++cell)
    for (int colour = 0; colour < kColours; ++colour)
      s.object_at(std::string(kCellWords[cell]) + std::string(kColourSuffixes[colour]),
                  [cell, colour](Mini_Game& g) -> ObjectRef& {
                    return g.highlights[index_of(cell)][index_of(colour)];
                  });
  for (int cell = 0; cell < kCells; ++cell)
    s.object_at(std::string(kCellWords[cell]),
                [cell](Mini_Game& g) -> ObjectRef& { return g.cells[index_of(cell)]; });
  s.field("button", &Mini_Game::button);
  s.field("Panel", &Mini_Game::Panel);
  s.field("ScoresText", &Mini_Game::ScoresText);
  s.field("information", &Mini_Game::information);
  s.field("level_check", &Mini_Game::level_check);
  s.field("Panel_Lose", &Mini_Game::Panel_Lose);
  s.field("off", &Mini_Game::off);
  s.field("Ad", &Mini_Game::Ad);
  s.field("c", &Mini_Game::c);
  s.op("Click", &Mini_Game::Click);
  s.op("Check", &Mini_Game::Check);
  s.op("Plus", &Mini_Game::Plus);
}

void Mini_Game::on_open() {
  PrefStore& st = store();
  for (std::string_view key : {keys::kCheckPlayGame, keys::kCheckGame, keys::kSequenceLevel,
                               keys::kLevelCheck, keys::kScore})
    write_zero(st, key);
  information.set_text("Tap on Play button to start");
  button.show();
  Ad.hide();
}

void Mini_Game::show_cells(bool shown) const {
  for (const ObjectRef& cell : cells) cell.set_shown(shown);
}

void Mini_Game::frame(float dt) {
  const PrefStore& st = store();
  scratch_ = int_text(st.ReadInt(keys::kScore));
  ScoresText.set_text(scratch_);
  timer -= dt;
  // Taps are counted right or wrong, so level 3 closes the grid after its third tap. Before the
  // first `Click` both values are 0, which keeps it closed too.
  if (st.ReadInt(keys::kSequenceLevel) == st.ReadInt(keys::kCheckPlayGame)) {
    show_cells(false);
    c = 2;
  } else {
    c = 1;
  }
  Plus();
}

void Mini_Game::Plus() {
  if (off != 1) return;
  PrefStore& st = store();
  show_cells(st.ReadInt(keys::kCheckGame) == 1 && c == 1);
  // A cell lit when the timer restarts at 2 s goes dark at 1 s. The dark second lets the same
  // cell, drawn twice running, show as two flashes.
  if (timer <= kDarkFrom)
    for (const auto& cell : highlights)
      for (const ObjectRef& h : cell) h.hide();
  if (timer > 0.0f) return;
  timer = kFlashEvery;
  // At level 3 three steps flash a cell each, and the fourth, two seconds after the last flash,
  // gives the player the turn. At level 0 neither branch runs, so nothing happens before the first
  // `Click`.
  if (real_times < level) {
    information.set_text("Wait...");
    random = ctx().rng->range_int(1, kCells + 1);
    // Raised before the write, so the first cell is stored at position 1, where `Check` looks for
    // it.
    ++real_times;
    st.WriteInt(keys::kCheckGame, 0);
    st.WriteInt(keys::sequence_cell(real_times), random);
    const std::int32_t colour = st.ReadInt(keys::kColour);
    // The colour comes from the store, so it is checked before it is used as an index.
    if (random >= 1 && random <= kCells && colour >= 1 && colour <= kColours)
      highlights[index_of(random - 1)][index_of(colour - 1)].show();
  } else if (level != 0) {
    st.WriteInt(keys::kCheckGame, 1);
    information.set_text("Your turn");
  }
}

// Zero in `real_times` makes `Plus` draw the whole sequence again from position 1, and zero taps
// against a raised level lets the grid open again.
void Mini_Game::Click() {
  PrefStore& st = store();
  st.WriteInt(keys::kLevelCheck, 0);
  ++level;
  st.WriteInt(keys::kSequenceLevel, level);
  real_times = 0;
  randomcol = ctx().rng->range_int(1, kColours + 1);
  st.WriteInt(keys::kColour, randomcol);
  st.WriteInt(keys::kCheckPlayGame, 0);
  button.hide();
}

// With cells 4 and 7 at level 2, a tap on 4 matches position 1 and raises `level_check` to 1,
// short of the level, so nothing is paid. A tap on 7 then matches position 2, reaches the level
// and earns the prize. A wrong tap returns early, leaving progress and score as they were.
void Mini_Game::Check() {
  PrefStore& st = store();
  const std::int32_t levels = st.ReadInt(keys::kSequenceLevel);
  level_check = st.ReadInt(keys::kLevelCheck);
  st.WriteInt(keys::kCheckPlayGame, add_int32(st.ReadInt(keys::kCheckPlayGame), 1));
  if (level_check < levels) {
    const std::int32_t position = level_check + 1;
    const std::int32_t expected = st.ReadInt(keys::sequence_cell(position));
    log(int_text(position));
    log("sq " + int_text(expected));
    log("level " + int_text(levels));
    log("level_check " + int_text(level_check));
    if (button_int != expected) {
      Panel_Lose.show();
      Ad.show();
      return;
    }
    ++level_check;
    st.WriteInt(keys::kLevelCheck, level_check);
  }
  if (level_check != levels) return;
  const std::int32_t prize = st.ReadInt(keys::kSalaryGame);
  const std::int32_t score = add_int32(st.ReadInt(keys::kScore), 1);
  st.WriteInt(keys::kScore, score);
  st.WriteInt(keys::kScoreMoney, add_dollars(st.ReadInt(keys::kScoreMoney), prize));
  st.WriteInt(keys::kBalanceDollars, add_dollars(st.ReadInt(keys::kBalanceDollars), prize));
  st.WriteInt(keys::kLevelCheck, 1);
  if (st.ReadInt(keys::kBestScore) < score) st.WriteInt(keys::kBestScore, score);
  button.show();
}

void Mini_game_lose::describe(Schema<Mini_game_lose>& s) {
  s.field("balanceText", &Mini_game_lose::balanceText);
  s.field("scoreText", &Mini_game_lose::scoreText);
  s.field("Best_scoreText", &Mini_game_lose::Best_scoreText);
}

void Mini_game_lose::on_open() {
  PrefStore& st = store();
  const std::string prize = "+ " + int_text(st.ReadInt(keys::kScoreMoney)) + " $";
  const std::int32_t score = st.ReadInt(keys::kScore);
  // Done before the label reads the best score, so that label is not below the score: 7 against a
  // stored 5 shows 7 in both.
  if (st.ReadInt(keys::kBestScore) < score) st.WriteInt(keys::kBestScore, score);
  balanceText.set_text(prize);
  scoreText.set_text(int_text(score));
  Best_scoreText.set_text(int_text(st.ReadInt(keys::kBestScore)));
}

void Checker::describe(Schema<Checker>& s) {
  s.field("checker", &Checker::checker);
  s.field("Panel", &Checker::Panel);
  s.op("Check", &Checker::Check);
}

}  // namespace homerig
