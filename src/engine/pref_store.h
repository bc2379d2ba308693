#pragma once
// The player's whole persistent state: a typed key-value store served from memory.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/store_backend.h"

namespace homerig {

// Reads are hash lookups in memory and never touch the disk. Each write updates the map at once and
// joins the current frame's batch (a later write of a key replaces the earlier one in the batch);
// end_frame() hands the batch to the backend, which commits it in one transaction off the frame
// thread. Keys are compared exactly, case included. A read of another type than the one last
// written gives the read's default (0, 0.0, empty text).
//
// Frame thread only. The backend is owned by the store and must outlive no one else.
class PrefStore {
 public:
  // Loads every persisted row from the backend. A null backend keeps the store in memory only.
  explicit PrefStore(std::unique_ptr<StoreBackend> backend = nullptr);
  ~PrefStore();  // commits the open batch and waits for the backend
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  std::int32_t ReadInt(std::string_view key) const;
  float ReadFloat(std::string_view key) const;
  // The reference stays valid until the next write of this key.
  const std::string& ReadString(std::string_view key) const;

  void WriteInt(std::string_view key, std::int32_t value);
  void WriteFloat(std::string_view key, float value);
  void WriteString(std::string_view key, std::string_view value);

  // Hands the writes made since the last call to the backend (no-op when there were none).
  void end_frame();
  // end_frame() and then waits until everything written so far is durable.
  void flush();

  std::size_t pending_writes() const { return batch_index_.size(); }
  StoreBackend* backend() const { return backend_.get(); }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using Map = std::unordered_map<std::string, StoreValue, KeyHash, std::equal_to<>>;

  void write(std::string_view key, StoreValue value);

  Map values_;
  std::vector<StoreWrite> batch_;
  std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> batch_index_;
  std::unique_ptr<StoreBackend> backend_;
};

}  // namespace homerig
