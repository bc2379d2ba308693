#pragma once
// The economy in figures, for the console's charts: how many players there are and who played in
// the last day, players by their highest PC tier, the dollars and bitcoin they hold and their
// daily-reward streaks as distributions, companies by capital and the transfers hour by hour.
//
// The figures read every player, so they are worked out in the background, piece by piece, each
// piece in a short read transaction of its own, and kept: a page view reads the kept figures and
// never the players. EconomyCache works them out again when they are older than its age.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "storage/storage.h"

namespace homerig {

// Players (or companies) whose value lies in [from, to]; `to` absent for the open end.
struct Bucket {
  double from = 0;
  std::optional<double> to;
  std::int64_t count = 0;
};

// A distribution of one value over the players that have it.
struct Distribution {
  std::vector<Bucket> buckets;  // in order, every bucket listed, empty ones too
  std::int64_t count = 0;       // the players counted
  double total = 0;
  double median = 0;
  double p90 = 0;
  double max = 0;
};

struct EconomyFigures {
  std::int64_t computed_at = 0;  // unix seconds the reading began
  double seconds = 0;            // how long the reading took
  std::int64_t players = 0;
  std::int64_t named = 0;
  std::int64_t active_day = 0;  // seen in the day before computed_at
  std::int64_t new_day = 0;     // created in that day
  // Index t: the players whose highest PC tier is t (0: none, or never reported), 0 to 20.
  std::vector<std::int64_t> tiers;
  Distribution dollars;                 // "balancedollars" of the players that reported it
  Distribution bitcoin;                 // "balance"
  Distribution streaks;                 // "times", the daily reward's streak
  Distribution companies;               // the companies' reported capital
  std::vector<TransferHour> transfers;  // the last 48 hours, every hour listed, oldest first
};

// Reads every player in pieces of `piece` players. An error when the database failed; the
// figures are then not whole and are not to be kept. `stop` is asked between pieces.
std::error_code compute_economy(Storage& storage, std::int64_t now, EconomyFigures& figures,
                                std::int32_t piece = 5000, const std::function<bool()>& stop = {});

// The figures kept, and a thread of its own that works them out. Thread-safe.
class EconomyCache {
 public:
  // storage must outlive this. Figures older than max_age are worked out again when asked for;
  // after a failure, no sooner than retry_after.
  EconomyCache(Storage& storage, std::chrono::seconds max_age,
               std::chrono::seconds retry_after = std::chrono::seconds(30));
  ~EconomyCache();  // stops a reading under way at its next piece
  EconomyCache(const EconomyCache&) = delete;
  EconomyCache& operator=(const EconomyCache&) = delete;

  struct State {
    std::shared_ptr<const EconomyFigures> figures;  // nullptr until the first reading ends
    bool computing = false;
    std::string error;  // the last reading's failure, empty when it succeeded
  };
  // What is kept, starting a reading when nothing is kept or it is too old (and none runs).
  State get();

  // Unix seconds; tests replace it before the first get().
  std::function<std::int64_t()> unix_now;

 private:
  void work();

  Storage& storage_;
  const std::chrono::seconds max_age_;
  const std::chrono::seconds retry_after_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool wanted_ = false;
  bool computing_ = false;
  bool stopping_ = false;
  std::int64_t failed_at_ = 0;
  std::string error_;
  std::shared_ptr<const EconomyFigures> figures_;
  std::thread worker_;  // started at the first reading
};

}  // namespace homerig
