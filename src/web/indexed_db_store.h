#pragma once
// The browser's durable store behind PrefStore: IndexedDB, with the same keys and types as the
// desktop's SQLite file (a row is the key, the kind and the value).
//
// - load_all() hands over the rows the page read before the game started (homerig_web.js).
// - commit() makes one IndexedDB transaction of the batch and returns at once; the browser
//   commits it whole or not at all, in the order of the calls, so a tab closed or killed mid-way
//   loses at most the batches still in flight and never mixes two.
// - flush() cannot wait in a browser (nothing may block the page): it hands the batch over and
//   returns; the page's hidden and pagehide events call it, and the browser finishes the
//   transactions begun.

#include "platform/store_backend.h"

namespace homerig {

class IndexedDbStore final : public StoreBackend {
 public:
  std::vector<StoreWrite> load_all() override;
  void commit(std::vector<StoreWrite> batch) override;
  void flush() override {}
  std::string last_error() const override;

  // The per-install secret, kept beside the rows; made by the page on its first start.
  static std::string install_secret();
};

}  // namespace homerig
