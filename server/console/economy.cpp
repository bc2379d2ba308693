/*
 * Works out the economy's figures and keeps them for the console. compute_economy() walks the
 * players in pieces by code, reads the mirrored values of the same code range, and feeds them to
 * one Tally per measure, which become distributions at the end. EconomyCache runs this on its
 * worker thread: get() hands back what is kept at once and, if that is too old, sets flags under
 * the mutex that wake the worker.
 */
#include "console/economy.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
constexpr int kTransferHours = 48;

// Buckets from the edges given: [e0, e1), [e1, e2), ..., [last, open).
std::vector<Bucket> buckets_from(const std::vector<double>& edges) {
  std::vector<Bucket> buckets;
  for (std::size_t i = 0; i < edges.size(); ++i) {
    Bucket b;
    b.from = edges[i];
    // The last bucket gets no `to`, which marks it as open.
    if (i + 1 < edges.size()) b.to = edges[i + 1];
    buckets.push_back(b);
  }
  return buckets;
}

// 0, 1, 10, 100, ... 10^top.
std::vector<double> decades(int top) {
  // decades(9) gives 11 edges, 0 and then 1 to 10^9, and so 11 buckets.
  std::vector<double> edges = {0};
  for (int k = 0; k <= top; ++k) edges.push_back(std::pow(10.0, k));
  return edges;
}

// The values of one measure as they are read, and then their distribution.
class Tally {
 public:
  explicit Tally(std::vector<double> edges) : edges_(std::move(edges)) {}

  void add(double value) { values_.push_back(value); }

  // To be called once, after the last add(): it reorders the values, and below_ is not reset.
  Distribution finish() {
    Distribution d;
    d.buckets = buckets_from(edges_);
    double lowest = 0;
    for (const double v : values_) {
      lowest = std::min(lowest, v);
      d.total += v;
      // The last bucket whose start is at or below the value.
      auto it = std::upper_bound(edges_.begin(), edges_.end(), v);
      if (it == edges_.begin()) {
        ++below_;
      } else {
        // upper_bound gives the first edge above the value, so the bucket is the one before it.
        // With edges 0, 1, 10, 100, the value 10 finds index 3 and counts in bucket 2, [10, 100).
        ++d.buckets[static_cast<std::size_t>(it - edges_.begin() - 1)].count;
      }
    }
    // Values under the first edge, negative ones here, get a bucket of their own from the lowest
    // value up. It goes in after the counting, as it shifts every index by one.
    if (below_ > 0) d.buckets.insert(d.buckets.begin(), Bucket{lowest, edges_.front(), below_});
    d.count = static_cast<std::int64_t>(values_.size());
    if (!values_.empty()) {
      d.median = nth(0.5);
      d.p90 = nth(0.9);
      d.max = *std::max_element(values_.begin(), values_.end());
    }
    return d;
  }

 private:
  // The value with that share of the values at or below it (the lower one of two middles).
  double nth(double share) {
    // For 4 values a share of 0.5 gives index 1, the second smallest; for 5 values 0.9 gives
    // ceil(4.5) - 1 = 4, the largest. There must be at least one value, or size() - 1 would wrap
    // around.
    const auto k =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(values_.size())) - 1);
    const auto at = values_.begin() + static_cast<std::ptrdiff_t>(std::min(k, values_.size() - 1));
    // Puts only the wanted value in its sorted place, which is cheaper than a full sort.
    std::nth_element(values_.begin(), at, values_.end());
    return *at;
  }

  std::vector<double> edges_;
  std::vector<double> values_;
  std::int64_t below_ = 0;
};

}  // namespace

std::error_code compute_economy(Storage& storage, std::int64_t now, EconomyFigures& figures,
                                std::int32_t piece, const std::function<bool()>& stop) {
  const auto started = std::chrono::steady_clock::now();
  figures = EconomyFigures{};
  figures.computed_at = now;
  // One more than the tier count, because index 0 holds the players with no tier.
  figures.tiers.assign(keys::kTierCount + 1, 0);
  Tally dollars(decades(9));
  // The edges run 0, 0.0001, 0.01, 0.1 and so on to 10^6, so [0.0001, 0.01) is a single bucket.
  std::vector<double> bitcoin_edges = {0, 0.0001};
  for (int k = -2; k <= 6; ++k) bitcoin_edges.push_back(std::pow(10.0, k));
  Tally bitcoin(std::move(bitcoin_edges));
  // Streaks of 0 to 7 have a bucket each; then come 8 to 14, 15 to 30, 31 to 90, and 91 or more.
  Tally streaks({0, 1, 2, 3, 4, 5, 6, 7, 8, 15, 31, 91});
  Tally companies(decades(9));
  const std::vector<std::string_view> keys = {keys::mirror::kPc, keys::kBalanceDollars,
                                              keys::kBalance, keys::kTimes};

  // The last code read, from which the next piece goes on. An empty piece ends the loop.
  std::int32_t after = 0;
  for (;;) {
    if (stop && stop()) return std::make_error_code(std::errc::operation_canceled);
    std::vector<PlayerRow> players;
    if (const auto error = storage.transact(TxMode::Read, [&](StorageTx& tx) {
          players = tx.player_rows(after, piece);
          return true;
        })) {
      return error;
    }
    if (players.empty()) break;
    std::vector<MirrorRow> values;
    if (const auto error = storage.transact(TxMode::Read, [&](StorageTx& tx) {
          // The first and last player bound the range, so the players must come in order of code.
          values = tx.mirror_rows(players.front().code, players.back().code, keys);
          return true;
        })) {
      return error;
    }
    // The tier of each player of the piece, by code; 0 until the mirror says otherwise.
    std::vector<std::int32_t> tiers(players.size(), 0);
    // Moves forward only, in step with the rows, so both lists must be sorted by code.
    std::size_t at = 0;
    for (const MirrorRow& v : values) {
      while (at < players.size() && players[at].code < v.code) ++at;
      if (v.key == keys::mirror::kPc) {
        const auto tier = read_int(v.value);
        // The rows come from a later transaction than the players, so one may belong to a code not
        // in this piece. The range check keeps the tier a valid index into figures.tiers below.
        if (at < players.size() && players[at].code == v.code && tier && *tier >= 0 &&
            *tier <= keys::kTierCount) {
          tiers[at] = *tier;
        }
      } else if (v.key == keys::kBalanceDollars || v.key == keys::kTimes) {
        // A value that does not read as a number is left out, so a distribution may count fewer
        // than all players.
        if (const auto n = read_int(v.value)) {
          (v.key == keys::kTimes ? streaks : dollars).add(*n);
        }
      } else if (const auto btc = read_double(v.value)) {
        bitcoin.add(*btc);
      }
    }
    for (std::size_t i = 0; i < players.size(); ++i) {
      const PlayerRow& p = players[i];
      ++figures.players;
      if (p.named) ++figures.named;
      if (p.seen > now - kDay) ++figures.active_day;
      if (p.created > now - kDay) ++figures.new_day;
      ++figures.tiers[static_cast<std::size_t>(tiers[i])];
      if (p.capital) companies.add(*p.capital);
    }
    after = players.back().code;
  }

  // The current hour is one of the 48: if now falls in hour 1000, the list runs from 953 to 1000.
  const std::int64_t first_hour = now / kHour - (kTransferHours - 1);
  std::vector<TransferHour> hours;
  if (const auto error = storage.transact(TxMode::Read, [&](StorageTx& tx) {
        hours = tx.transfer_hours(first_hour * kHour);
        return true;
      })) {
    return error;
  }
  for (std::int64_t h = first_hour; h < first_hour + kTransferHours; ++h) {
    // Starts at zero, so an hour for which storage returned no row is still listed.
    TransferHour row{h, 0, 0};
    for (const auto& got : hours) {
      if (got.hour == h) row = got;
    }
    figures.transfers.push_back(row);
  }
  figures.dollars = dollars.finish();
  figures.bitcoin = bitcoin.finish();
  figures.streaks = streaks.finish();
  figures.companies = companies.finish();
  figures.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return {};
}

EconomyCache::EconomyCache(Storage& storage, std::chrono::seconds max_age,
                           std::chrono::seconds retry_after)
    : unix_now([] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      storage_(storage),
      max_age_(max_age),
      retry_after_(retry_after) {}

EconomyCache::~EconomyCache() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  wake_.notify_all();
  // Waits for the piece being read; storage is therefore no longer used once the destructor
  // returns.
  if (worker_.joinable()) worker_.join();
}

EconomyCache::State EconomyCache::get() {
  std::lock_guard lock(mutex_);
  const std::int64_t now = unix_now();
  const bool stale = !figures_ || now - figures_->computed_at >= max_age_.count();
  // After a failure at second 1000 with the default 30, no reading starts before 1030, however
  // often the page asks.
  const bool may_retry = error_.empty() || now - failed_at_ >= retry_after_.count();
  if (stale && may_retry && !computing_ && !stopping_) {
    // Set here and not in the worker, so a second get() before the worker wakes does not ask
    // again.
    computing_ = true;
    wanted_ = true;
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    wake_.notify_all();
  }
  // The caller shares ownership of the figures, so they stay valid when the worker puts new ones
  // in their place.
  return {figures_, computing_, error_};
}

void EconomyCache::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return wanted_ || stopping_; });
    if (stopping_) return;
    wanted_ = false;
    const std::int64_t now = unix_now();
    // The reading runs without the lock, so get() does not wait for it. The stop callback also
    // locks this mutex, which would deadlock if it were still held.
    lock.unlock();
    auto figures = std::make_shared<EconomyFigures>();
    const auto error = compute_economy(storage_, now, *figures, 5000, [this] {
      std::lock_guard stop_lock(mutex_);
      return stopping_;
    });
    lock.lock();
    computing_ = false;
    if (error) {
      // The earlier figures stay and are handed out along with the error. The wait before a retry
      // counts from when the reading began.
      error_ = error.message();
      failed_at_ = now;
    } else {
      error_.clear();
      figures_ = std::move(figures);
    }
  }
}

}  // namespace homerig
