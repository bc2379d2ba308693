#pragma once
// The twenty PC tiers: base rate, per-level increment and level prices of each component, the
// cooler upgrade price and the bank's daily computer charge, all read from one table of data.
// Also the recomputation of a rate from a tier and its four component levels.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

// A decimal number as the catalogue writes it: units × 10^-scale. Rates are kept in this form so
// that "the decimal product level × increment, rounded to a float" can be formed exactly.
struct Decimal {
  std::int64_t units = 0;
  int scale = 0;
};

// "0.00004" -> {4, 5}. Compile time only, so a malformed literal in a table fails the build.
consteval Decimal dec(std::string_view text) {
  Decimal d;
  bool fraction = false;
  for (char ch : text) {
    if (ch == '.') {
      if (fraction) throw "two decimal points";
      fraction = true;
      continue;
    }
    if (ch < '0' || ch > '9') throw "not a decimal";
    d.units = d.units * 10 + (ch - '0');
    if (fraction) ++d.scale;
  }
  return d;
}

// The float nearest to factor × d (correctly rounded, whatever the magnitudes).
float nearest_float(Decimal d, std::int64_t factor = 1);

inline constexpr int kMaxLevel = 5;

// A PC costs this many times the price of its tier's first component level: the level prices grow
// 5.6 to 15.2 times from one tier to the next inside a home, so 25 keeps every PC above all twenty
// upgrades of the tier below it (124 times that tier's first level). tools/screens/catalogue.py
// reads both numbers from here.
inline constexpr std::int32_t kPcPriceFactor = 25;
// Tiers 1..5 need no house; each later run of five goes into the next house.
inline constexpr int kTiersPerHome = 5;

// One row of the tier table: the figures every component of the tier shares unless an exception
// below says otherwise.
struct TierRow {
  Decimal base;                                // bitcoin per second of a fresh PC
  Decimal increment;                           // added per component level
  std::array<std::int32_t, kMaxLevel> prices;  // price of levels 1..5 (paid to go from k-1 to k)
  std::int32_t cooler_price;                   // second cooler upgrade after a purchase
  std::int32_t daily_charge;                   // the bank's charge per unpaid computer day
};

// Departures of single components from their tier's row.
struct PriceException {
  int tier;
  keys::Part part;
  int level;
  std::int32_t price;
};
struct IncrementException {
  int tier;
  keys::Part part;
  Decimal increment;
};

// The catalogue's source data; kTierRows[0] is tier 1.
extern const std::array<TierRow, keys::kTierCount> kTierRows;
extern const std::array<PriceException, 3> kPriceExceptions;
extern const std::array<IncrementException, 4> kIncrementExceptions;

// Lookups over the table with the exceptions applied. A tier outside 1..20, or a level outside
// 1..5, gives std::nullopt / 0.
bool is_tier(int tier);
float base_rate(int tier);
Decimal base_rate_decimal(int tier);
float part_increment(int tier, keys::Part part);
Decimal part_increment_decimal(int tier, keys::Part part);
std::optional<std::int32_t> part_price(int tier, keys::Part part, int level);
std::int32_t cooler_price(int tier);
std::int32_t daily_charge(int tier);
// What the shop asks for a PC of the tier; 0 outside 1..20.
std::int32_t pc_price(int tier);
// The house a PC of the tier goes into: 0 (none needed) for tiers 1..5, then 1, 2, 3.
int house_for_tier(int tier);

struct Levels {
  std::int32_t cpu = 0;
  std::int32_t board = 0;
  std::int32_t power = 0;
  std::int32_t graphics = 0;
};
Levels read_levels(const PrefStore& store, int tier);

// How a recomputation forms each level's term from the tier's CPU increment.
enum class TermRule {
  kRoundedDecimal,  // the exact decimal product level × increment, rounded once to a float
  kFloatProduct,    // float(level) × float(increment) in 32-bit float arithmetic
};

// The rate of tier `tier` at `levels`, summed in 32-bit floats starting from `start`, in the
// game's order: CPU term, base rate, motherboard, power supply and graphic card terms. A level
// outside 1..5 adds no term (level 0's term is zero anyway); a CPU level outside 0..5 also leaves
// out the base rate; a tier outside 1..20 leaves `start` as it is. Every term uses the CPU's
// increment of the tier, for all four components.
float recompute_rate(int tier, const Levels& levels, float start, TermRule rule);

}  // namespace homerig
