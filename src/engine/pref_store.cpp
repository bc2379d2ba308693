/*
 * Serves typed values from a map in memory and gathers writes for a backend. A write changes both
 * the map and the open batch, so reads see it before it is stored. end_frame passes the batch on,
 * and flush then also waits for the backend, as the destructor does.
 */
#include "engine/pref_store.h"

#include <utility>

namespace homerig {

namespace {

// ReadString of an absent key, or of a key holding another type, refers to this.
const std::string kEmptyText;

}  // namespace

PrefStore::PrefStore(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) {
    return;
  }
  for (StoreWrite& row : backend_->load_all()) {
    values_.insert_or_assign(std::move(row.key), std::move(row.value));
  }
}

PrefStore::~PrefStore() { flush(); }

std::int32_t PrefStore::ReadInt(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return 0;
  }
  // get_if gives null when the key holds another type, which then reads as 0.
  const std::int32_t* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : 0;
}

float PrefStore::ReadFloat(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return 0.0f;
  }
  const float* value = std::get_if<float>(&it->second);
  return value ? *value : 0.0f;
}

const std::string& PrefStore::ReadString(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return kEmptyText;
  }
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : kEmptyText;
}

void PrefStore::WriteInt(std::string_view key, std::int32_t value) { write(key, value); }

void PrefStore::WriteFloat(std::string_view key, float value) { write(key, value); }

void PrefStore::WriteString(std::string_view key, std::string_view value) {
  write(key, std::string(value));
}

void PrefStore::write(std::string_view key, StoreValue value) {
  // Writing 1 and then 2 to the same key in one frame leaves one batch row, in its first place,
  // with the value 2. The value is copied here because the map below takes it by move.
  auto batched = batch_index_.find(key);
  if (batched != batch_index_.end()) {
    batch_[batched->second].value = value;
  } else {
    batch_index_.emplace(std::string(key), batch_.size());
    batch_.push_back(StoreWrite{std::string(key), value});
  }

  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
}

void PrefStore::end_frame() {
  if (batch_.empty()) {
    return;
  }
  // The index holds positions in batch_, so both are emptied together. This happens without a
  // backend too, or the batch would keep growing.
  std::vector<StoreWrite> batch = std::move(batch_);
  batch_ = {};
  batch_index_.clear();
  if (backend_) {
    backend_->commit(std::move(batch));
  }
}

void PrefStore::flush() {
  end_frame();
  if (backend_) {
    backend_->flush();
  }
}

}  // namespace homerig
