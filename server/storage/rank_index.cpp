/*
 * Holds the named players in a treap whose nodes sit in one vector and link by index, and answers
 * ranking questions from subtree sizes. A change enters through apply, which takes the player's
 * old key out of the tree and puts the new one in. insert cuts the tree with split and rejoins it
 * with merge; erase merges the removed node's children. The private helpers take no lock and rely
 * on their public caller's.
 */
#include "storage/rank_index.h"

#include <mutex>

namespace homerig {

bool ranks_ahead(const RankKey& a, const RankKey& b) {
  // -0 and +0 compare equal under > and <. Written with both rather than with == so that a NaN
  // (never stored: uploads are checked) falls through to the time and code like an equal value.
  if (a.profit > b.profit) return true;
  if (a.profit < b.profit) return false;
  if (a.reached != b.reached) return a.reached < b.reached;
  return a.code < b.code;
}

void RankIndex::update(std::int32_t node) {
  Node& n = at(node);
  n.size = 1 + size_of(n.left) + size_of(n.right);
}

void RankIndex::split(std::int32_t node, const RankKey& key, std::int32_t& ahead,
                      std::int32_t& rest) {
  if (node < 0) {
    ahead = rest = -1;
    return;
  }
  if (ranks_ahead(at(node).key, key)) {
    // The node and its left subtree already belong ahead, so only the right subtree is cut, its
    // front part becoming the new right child. The references into nodes_ stay valid because
    // nothing here grows it.
    split(at(node).right, key, at(node).right, rest);
    ahead = node;
  } else {
    split(at(node).left, key, ahead, at(node).left);
    rest = node;
  }
  update(node);
}

// Every key in ahead must rank before those in rest, since only priorities are compared here. The
// higher priority becomes the root.
std::int32_t RankIndex::merge(std::int32_t ahead, std::int32_t rest) {
  if (ahead < 0) return rest;
  if (rest < 0) return ahead;
  if (at(ahead).priority > at(rest).priority) {
    at(ahead).right = merge(at(ahead).right, rest);
    update(ahead);
    return ahead;
  }
  at(rest).left = merge(ahead, at(rest).left);
  update(rest);
  return rest;
}

void RankIndex::insert(const RankKey& key) {
  // xorshift: the priorities only need to look random to keep the tree's depth logarithmic.
  seed_ ^= seed_ << 13;
  seed_ ^= seed_ >> 17;
  seed_ ^= seed_ << 5;
  std::int32_t node;
  if (!free_.empty()) {
    node = free_.back();
    free_.pop_back();
    at(node) = Node{};
  } else {
    node = static_cast<std::int32_t>(nodes_.size());
    nodes_.emplace_back();
  }
  at(node).key = key;
  at(node).priority = seed_;
  std::int32_t ahead, rest;
  split(root_, key, ahead, rest);
  root_ = merge(merge(ahead, node), rest);
}

void RankIndex::erase(const RankKey& key) {
  // Walk down to the node of exactly this key, remembering the path: its sizes drop by one.
  std::vector<std::int32_t> path;
  std::int32_t* link = &root_;
  while (*link >= 0) {
    Node& n = at(*link);
    if (ranks_ahead(key, n.key)) {
      path.push_back(*link);
      link = &n.left;
    } else if (ranks_ahead(n.key, key)) {
      path.push_back(*link);
      link = &n.right;
    } else {
      break;
    }
  }
  if (*link < 0) return;
  const std::int32_t gone = *link;
  *link = merge(at(gone).left, at(gone).right);
  free_.push_back(gone);
  // Deepest first, since update adds up child sizes that must already be right.
  for (auto it = path.rbegin(); it != path.rend(); ++it) update(*it);
}

void RankIndex::apply(std::int32_t code, bool named, double profit, std::int64_t reached,
                      std::int64_t version) {
  std::unique_lock lock(mutex_);
  auto [it, fresh] = entries_.try_emplace(code);
  Entry& held = it->second;
  // An equal version is applied, so a backend that passes 0 throughout is not refused.
  if (!fresh && version < held.version) return;
  // The tree is searched by key, so this must come before held.key is overwritten, or the old node
  // would stay behind.
  if (!fresh && held.named) erase(held.key);
  held.key = RankKey{profit, reached, code};
  held.named = named;
  held.version = version;
  if (named) insert(held.key);
}

std::optional<RankIndex::Entry> RankIndex::entry(std::int32_t code) const {
  std::shared_lock lock(mutex_);
  const auto it = entries_.find(code);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::int64_t RankIndex::count_ahead_locked(const RankKey& key) const {
  std::int64_t count = 0;
  for (std::int32_t node = root_; node >= 0;) {
    const Node& n = at(node);
    if (ranks_ahead(n.key, key)) {
      count += size_of(n.left) + 1;
      node = n.right;
    } else {
      node = n.left;
    }
  }
  return count;
}

std::int64_t RankIndex::count_ahead(const RankKey& key,
                                    std::span<const RankOverride> overrides) const {
  std::shared_lock lock(mutex_);
  std::int64_t count = count_ahead_locked(key);
  // Swaps held states for overrides: if a held key is ahead and its override is not, 5 becomes 4;
  // if both are, it stays 5. A code listed twice would have its held entry subtracted twice.
  for (const RankOverride& o : overrides) {
    if (const auto it = entries_.find(o.code);
        it != entries_.end() && it->second.named && ranks_ahead(it->second.key, key)) {
      --count;
    }
    if (o.named && ranks_ahead(o.key, key)) ++count;
  }
  return count;
}

std::int64_t RankIndex::place_of(const RankKey& me, std::vector<RankOverride> pending) const {
  std::erase_if(pending, [&](const RankOverride& o) { return o.code == me.code; });
  pending.push_back({me.code, false, me});
  return 1 + count_ahead(me, pending);
}

std::optional<std::int32_t> RankIndex::code_at(std::int64_t place) const {
  std::shared_lock lock(mutex_);
  if (place < 1 || place > size_of(root_)) return std::nullopt;
  std::int64_t skip = place - 1;
  for (std::int32_t node = root_; node >= 0;) {
    const Node& n = at(node);
    const std::int64_t left = size_of(n.left);
    if (skip < left) {
      node = n.left;
    } else if (skip == left) {
      return n.key.code;
    } else {
      // Place 5 at a root with 3 nodes on its left has skip 4; passing those and the root leaves
      // 0, the first node of the right subtree.
      skip -= left + 1;
      node = n.right;
    }
  }
  return std::nullopt;
}

std::int64_t RankIndex::named_count() const {
  std::shared_lock lock(mutex_);
  return size_of(root_);
}

}  // namespace homerig
