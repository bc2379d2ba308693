#pragma once
// Durable storage behind PrefStore. The store keeps every value in memory; a backend only loads the
// persisted rows once and commits batches of writes.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace homerig {

// A stored value: exactly one of a 32-bit signed integer, a 32-bit float or a text.
using StoreValue = std::variant<std::int32_t, float, std::string>;

struct StoreWrite {
  std::string key;
  StoreValue value;
};

class StoreBackend {
 public:
  virtual ~StoreBackend() = default;

  // Every persisted row, read once when the profile opens. Called before any commit().
  virtual std::vector<StoreWrite> load_all() = 0;

  // Hands one frame's batch to the backend and returns at once. The batch holds each key at most
  // once; it is committed atomically (all of it or none of it) and batches commit in call order.
  virtual void commit(std::vector<StoreWrite> batch) = 0;

  // Blocks until every batch handed to commit() so far is durable.
  virtual void flush() = 0;

  // Empty while healthy; otherwise the last storage error (the store keeps serving from memory).
  virtual std::string last_error() const = 0;
};

}  // namespace homerig
