#include "net/account_lines.h"

#include "state/keys.h"
#include "state/ownership.h"

namespace homerig {

namespace {
constexpr int kReportedHouses = 3;
}  // namespace

std::string error_line(std::string_view prefix, std::string_view error) {
  std::string line(prefix);
  line += error;
  return line;
}

std::string unreadable_line(std::string_view path, std::string_view reply) {
  std::string line = "Unreadable reply from ";
  line += path;
  line += ": ";
  line += reply;
  return line;
}

std::int32_t reported_tier(const PrefStore& store, std::int32_t previous) {
  const int tier = current_pc_tier(store);
  return tier == 0 ? previous : tier;
}

std::int32_t reported_house(const PrefStore& store, std::int32_t previous) {
  for (int n = kReportedHouses; n >= 1; --n)
    if (store.ReadInt(keys::house(n)) == 1) return n;
  return previous;
}

}  // namespace homerig
