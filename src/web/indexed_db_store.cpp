/*
 * Carries stored rows between the page's homerig_store_* calls and the StoreWrite values the game
 * uses. Loading reads the page's rows by index and then tells it to forget them; a commit puts its
 * rows one by one between a begin and a commit call. Text from the page arrives as a malloc'd
 * buffer, which take() copies and frees.
 */
#include "web/indexed_db_store.h"

#include <cstdlib>
#include <memory>

#include "web/browser_calls.h"

namespace homerig {
namespace {

// Owns the pointer it is given, so a buffer may be passed once only; null gives an empty string.
std::string take(char* text) {
  if (text == nullptr) return {};
  std::string out(text);
  std::free(text);
  return out;
}

// These numbers are stored with the rows: renumbering them would make rows already saved load as
// another type.
enum Kind { kInt = 0, kFloat = 1, kText = 2 };

}  // namespace

std::vector<StoreWrite> IndexedDbStore::load_all() {
  std::vector<StoreWrite> rows;
  const int n = homerig_store_rows();
  rows.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // The key is taken before the kind is looked at, so a skipped row's key is freed too.
    StoreWrite row{take(homerig_store_key(i)), std::int32_t{0}};
    switch (homerig_store_kind(i)) {
      case kInt:
        row.value = static_cast<std::int32_t>(homerig_store_number(i));
        break;
      case kFloat:
        // Stored as the JavaScript number the float widened to: narrowing gives it back exactly.
        row.value = static_cast<float>(homerig_store_number(i));
        break;
      case kText:
        row.value = take(homerig_store_text(i));
        break;
      default:
        continue;  // a row of no kind the game writes
    }
    rows.push_back(std::move(row));
  }
  homerig_store_forget();
  return rows;
}

void IndexedDbStore::commit(std::vector<StoreWrite> batch) {
  if (batch.empty()) return;
  homerig_store_begin();
  for (const StoreWrite& w : batch) {
    if (const auto* i = std::get_if<std::int32_t>(&w.value)) {
      homerig_store_put(w.key.c_str(), kInt, *i, nullptr);
    } else if (const auto* f = std::get_if<float>(&w.value)) {
      homerig_store_put(w.key.c_str(), kFloat, static_cast<double>(*f), nullptr);
    } else {
      homerig_store_put(w.key.c_str(), kText, 0, std::get<std::string>(w.value).c_str());
    }
  }
  homerig_store_commit();
}

std::string IndexedDbStore::last_error() const { return take(homerig_store_error()); }

std::string IndexedDbStore::install_secret() { return take(homerig_store_secret()); }

}  // namespace homerig
