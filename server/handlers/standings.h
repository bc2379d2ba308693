#pragma once
// Where a player stands in the competition it runs in, shared by the place answer
// ("/Leaderboard/His_Friends_Lead.php") and the score answer ("/friends_list.php" with "score").

#include <cstdint>
#include <optional>
#include <string>

#include "storage/storage.h"

namespace homerig {

struct Standing {
  std::int32_t place = 0;  // 1 for the best score of the competition
  std::int32_t kind = 0;   // the competition's kind
  double score = 0.0;      // kind 0: the best tap-sequence score; kind 1: bitcoin mined
};

// nullopt when the player is in no running competition at `now`.
std::optional<Standing> competition_standing(StorageTx& tx, std::int32_t code, std::int64_t now);

// The score as its reply text: a whole number for kind 0, a rounded float in the reader's
// decimal separator for kind 1.
std::string score_text(const Standing& standing, char decimal);

}  // namespace homerig
