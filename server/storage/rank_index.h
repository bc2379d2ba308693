#pragma once
// The leaderboard's order kept in memory, so that a place is counted in O(log n) rather than over
// every player: an order-statistic tree (a treap whose nodes know the size of their subtree) of
// the named players, keyed by the ranking rule of StorageTx::place_of.
//
// A backend owns one, fills it from its database when it opens, and hands it every committed
// change of a player's name, lifetime mined bitcoin or the time it was reached. Each change
// carries a version (0 for a backend with one writer, which applies its changes in commit order
// itself); a change older than the one held is ignored, so changes from several sources (this
// process's commits, the other instances' notifications, a reload from the database) may arrive
// in any order and the newest always wins. Thread-safe: readers share, a change excludes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <span>
#include <unordered_map>
#include <vector>

namespace homerig {

// A player's position on the leaderboard.
struct RankKey {
  double profit = 0.0;
  std::int64_t reached = 0;
  std::int32_t code = 0;
};

// The ranking rule: more profit first; of equal profits the earlier `reached`; then the lower
// code. -0 and 0 are one value, as in SQL.
bool ranks_ahead(const RankKey& a, const RankKey& b);

// A player's state as one transaction sees it, in place of what the index holds for it: the
// transaction's own changes, not yet committed.
struct RankOverride {
  std::int32_t code = 0;
  bool named = false;
  RankKey key;
};

class RankIndex {
 public:
  struct Entry {
    RankKey key;
    bool named = false;
    std::int64_t version = 0;
  };

  // The player's state as of `version`: on the leaderboard when named, off it when not.
  // Ignored when an entry of a higher version is held.
  void apply(std::int32_t code, bool named, double profit, std::int64_t reached,
             std::int64_t version);

  std::optional<Entry> entry(std::int32_t code) const;
  // How many named players rank ahead of `key`, each of `overrides` counted by its state there
  // rather than by the entry held (give the asking player itself as unnamed, so that it is not
  // counted against its own key).
  std::int64_t count_ahead(const RankKey& key, std::span<const RankOverride> overrides) const;
  // The place (1 for the first) of the player `me.code` with the key `me`, as one transaction
  // sees it: `pending` is the transaction's changes not yet committed; the player's own entry,
  // held or pending, is not counted against it.
  std::int64_t place_of(const RankKey& me, std::vector<RankOverride> pending) const;
  // The code of the named player at `place` (1 for the first).
  std::optional<std::int32_t> code_at(std::int64_t place) const;
  std::int64_t named_count() const;

 private:
  struct Node {
    RankKey key;
    std::uint32_t priority = 0;
    std::int32_t left = -1;
    std::int32_t right = -1;
    std::int32_t size = 1;
  };

  // A node's index is never negative here: -1 (no node) is tested before.
  Node& at(std::int32_t node) { return nodes_[static_cast<std::size_t>(node)]; }
  const Node& at(std::int32_t node) const { return nodes_[static_cast<std::size_t>(node)]; }
  std::int32_t size_of(std::int32_t node) const { return node < 0 ? 0 : at(node).size; }
  void update(std::int32_t node);
  // Splits `node` into the keys ranked ahead of `key` and the rest.
  void split(std::int32_t node, const RankKey& key, std::int32_t& ahead, std::int32_t& rest);
  std::int32_t merge(std::int32_t ahead, std::int32_t rest);
  void insert(const RankKey& key);
  void erase(const RankKey& key);
  std::int64_t count_ahead_locked(const RankKey& key) const;

  mutable std::shared_mutex mutex_;
  std::vector<Node> nodes_;
  std::vector<std::int32_t> free_;
  std::int32_t root_ = -1;
  std::uint32_t seed_ = 0x9e3779b9u;
  std::unordered_map<std::int32_t, Entry> entries_;  // every player seen, named or not
};

}  // namespace homerig
