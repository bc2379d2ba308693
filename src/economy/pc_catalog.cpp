/*
 * Holds the PC tier table and answers price and rate lookups on it. The first lookup that needs
 * them expands the compact rows into one record per tier with four component entries, then applies
 * the exceptions and derives the floats; later lookups read that same copy. Decimal and float
 * forms are kept side by side because the rate recomputation can work from either. Lookups go
 * through a tier check first, so a bad tier yields zero or an empty result instead of an
 * out-of-range read.
 */
#include "economy/pc_catalog.h"

#include <charconv>
#include <cstdio>

#include "wire/index.h"

namespace homerig {

using keys::Part;

// clang-format off
const std::array<TierRow, keys::kTierCount> kTierRows = {{
  //  base               increment          level 1   level 2   level 3   level 4    level 5    cooler   daily
  {dec("0.0002"),  dec("0.00004"), {     24,      48,      96,      192,      384},      48,      15},
  {dec("0.007"),   dec("0.00014"), {    364,     728,    1456,     2912,     5824},     728,     258},
  {dec("0.025"),   dec("0.0005"),  {   2053,    4106,    8212,    16424,    32848},    4106,     585},
  {dec("0.256"),   dec("0.00512"), {  25318,   50636,  101272,   202544,   405088},   50636,    2560},
  {dec("1.687"),   dec("0.03374"), { 164110,  328220,  656440,  1312880,  2625760},  328220,    8950},
  {dec("0.001"),   dec("0.00004"), {     72,     144,     288,      576,     1152},     144,      30},
  {dec("0.021"),   dec("0.00042"), {   1092,    2184,    4368,     8736,    17472},    2184,     416},
  {dec("0.075"),   dec("0.0015"),  {   6159,   12318,   24636,    49272,    98544},   12318,    4147},
  {dec("0.768"),   dec("0.01536"), {  75954,  151908,  303816,   607632,  1215264},  151908,  125769},
  {dec("3.061"),   dec("0.10122"), { 492330,  984660, 1969320,  3938640,  7877280},  984660,  432540},
  {dec("0.0012"),  dec("0.00004"), {    144,     288,     576,     1152,     2304},     288,      62},
  // Level 2 of tier 12 is 4296, not twice level 1.
  {dec("0.042"),   dec("0.00084"), {   2184,    4296,    8592,    17184,    34368},    4296,     820},
  {dec("0.15"),    dec("0.003"),   {  12318,   24636,   49272,    98544,   197088},   24636,   15200},
  // Levels 2 and 3 of tier 14 cost the same, and level 5 is three times level 4.
  {dec("1.536"),   dec("0.03"),    { 151908,  303816,  303816,   607632,  1822896},  303816,  306700},
  {dec("10.122"),  dec("0.202"),   { 984660, 1969320, 3938640,  7877280, 15754560}, 1969320, 1203410},
  {dec("0.002"),   dec("0.00004"), {    240,     480,     960,     1920,     3840},     480,     140},
  {dec("0.07"),    dec("0.0014"),  {   3640,    7280,   14560,    29120,    58240},    7280,    8950},
  {dec("0.26"),    dec("0.0051"),  {  20530,   41060,   82120,   164240,   328480},   41060,   20420},
  {dec("2.56"),    dec("0.0512"),  { 253180,  506360, 1012720,  2025440,  4050880},  506360,  195000},
  {dec("12.742"),  dec("0.4148"),  {1641100, 3282200, 6564400, 13128800, 26257600}, 3282200,    8950},
}};

// Each entry replaces the price of one component only. At tier 14, level 2 costs 302816 for the
// CPU, while the other three components keep the row's 303816.
const std::array<PriceException, 3> kPriceExceptions = {{
  {14, Part::CPU, 2, 302816},
  {14, Part::CPU, 5, 1522896},
  {15, Part::CPU, 5, 11754560},
}};

// The CPU keeps its tier's increment everywhere: the cooler and the bank use it for all four
// components when they recompute a rate.
const std::array<IncrementException, 4> kIncrementExceptions = {{
  {18, Part::MotherBoard, dec("0.005")},
  {20, Part::MotherBoard, dec("0.41484")},
  {20, Part::PowerSupply, dec("0.41484")},
  {20, Part::GraphicCard, dec("0.41484")},
}};
// clang-format on

float nearest_float(Decimal d, std::int64_t factor) {
  // from_chars rounds correctly; going through double first could round twice.
  char text[48];
  // Writes the exact product as an integer with a negative exponent: {4, 5} times 3 becomes
  // "12e-5", which parses to the float nearest 0.00012. The buffer has room for a full 64-bit
  // integer, the "e-" and the scale.
  const int n =
      std::snprintf(text, sizeof text, "%llde-%d",
                    static_cast<long long>(d.units) * static_cast<long long>(factor), d.scale);
  float value = 0.0f;
  std::from_chars(text, text + n, value);
  return value;
}

namespace {

struct PartData {
  Decimal increment_decimal;
  float increment = 0.0f;
  std::array<std::int32_t, kMaxLevel> prices{};
};

struct TierData {
  Decimal base_decimal;
  float base = 0.0f;
  std::array<PartData, 4> parts;
  std::int32_t cooler_price = 0;
  std::int32_t daily_charge = 0;
};

std::array<TierData, keys::kTierCount> build() {
  std::array<TierData, keys::kTierCount> tiers;
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    const TierRow& row = kTierRows[i];
    TierData& t = tiers[i];
    t.base_decimal = row.base;
    t.base = nearest_float(row.base);
    t.cooler_price = row.cooler_price;
    t.daily_charge = row.daily_charge;
    for (PartData& p : t.parts) {
      p.increment_decimal = row.increment;
      p.prices = row.prices;
    }
  }
  // The enum value serves directly as the index into the four parts, so each Part used here must
  // stay within 0 to 3. Tiers and levels count from 1 and need the subtraction.
  for (const PriceException& e : kPriceExceptions)
    tiers[index_of(e.tier - 1)]
        .parts[static_cast<std::size_t>(e.part)]
        .prices[index_of(e.level - 1)] = e.price;
  for (const IncrementException& e : kIncrementExceptions)
    tiers[index_of(e.tier - 1)].parts[static_cast<std::size_t>(e.part)].increment_decimal =
        e.increment;
  // Must follow the increment exceptions so that each float matches its final decimal. Converted
  // in the first loop, tier 18's motherboard would keep the float of 0.0051 beside the decimal
  // 0.005.
  for (TierData& t : tiers)
    for (PartData& p : t.parts) p.increment = nearest_float(p.increment_decimal);
  return tiers;
}

const TierData* tier_data(int tier) {
  // Built on the first call, exactly once even if threads race to it, and kept until the program
  // ends, so the returned pointers stay valid between calls.
  static const std::array<TierData, keys::kTierCount> tiers = build();
  return is_tier(tier) ? &tiers[index_of(tier - 1)] : nullptr;
}

const PartData* part_data(int tier, Part part) {
  const TierData* t = tier_data(tier);
  return t ? &t->parts[static_cast<std::size_t>(part)] : nullptr;
}

bool is_level(std::int32_t level) { return level >= 1 && level <= kMaxLevel; }

}  // namespace

bool is_tier(int tier) { return tier >= 1 && tier <= keys::kTierCount; }

float base_rate(int tier) {
  const TierData* t = tier_data(tier);
  return t ? t->base : 0.0f;
}

Decimal base_rate_decimal(int tier) {
  const TierData* t = tier_data(tier);
  return t ? t->base_decimal : Decimal{};
}

float part_increment(int tier, Part part) {
  const PartData* p = part_data(tier, part);
  return p ? p->increment : 0.0f;
}

Decimal part_increment_decimal(int tier, Part part) {
  const PartData* p = part_data(tier, part);
  return p ? p->increment_decimal : Decimal{};
}

// An empty result, unlike the 0 that the cooler and PC prices give for a bad tier, can't be
// mistaken for a price.
std::optional<std::int32_t> part_price(int tier, Part part, int level) {
  const PartData* p = part_data(tier, part);
  if (!p || !is_level(level)) return std::nullopt;
  return p->prices[index_of(level - 1)];
}

std::int32_t cooler_price(int tier) {
  const TierData* t = tier_data(tier);
  return t ? t->cooler_price : 0;
}

std::int32_t daily_charge(int tier) {
  const TierData* t = tier_data(tier);
  return t ? t->daily_charge : 0;
}

// Reads the raw row, so component exceptions never affect a PC's price. Tier 1 costs 25 × 24 = 600
// and tier 20 costs 25 × 1641100 = 41027500, which still fits in 32 bits.
std::int32_t pc_price(int tier) {
  return is_tier(tier) ? kPcPriceFactor * kTierRows[index_of(tier - 1)].prices[0] : 0;
}

// Integer division forms the groups: tier 5 gives 4 / 5 = 0, tier 6 gives 5 / 5 = 1 and tier 20
// gives 19 / 5 = 3. An invalid tier also gives 0, so the result alone doesn't prove that the tier
// exists.
int house_for_tier(int tier) { return is_tier(tier) ? (tier - 1) / kTiersPerHome : 0; }

// Returns the stored values unclamped; recompute_rate does the range checks.
Levels read_levels(const PrefStore& store, int tier) {
  return Levels{store.ReadInt(keys::part_level(Part::CPU, tier)),
                store.ReadInt(keys::part_level(Part::MotherBoard, tier)),
                store.ReadInt(keys::part_level(Part::PowerSupply, tier)),
                store.ReadInt(keys::part_level(Part::GraphicCard, tier))};
}

float recompute_rate(int tier, const Levels& levels, float start, TermRule rule) {
  const PartData* cpu = part_data(tier, Part::CPU);
  if (!cpu) return start;
  // The two rules can differ in the last bit. For level 3 of tier 1, the decimal rule rounds
  // 0.00012 once, while the float rule multiplies an already rounded 0.00004 and rounds again.
  auto term = [&](std::int32_t level) {
    if (rule == TermRule::kRoundedDecimal) return nearest_float(cpu->increment_decimal, level);
    return static_cast<float>(level) * cpu->increment;
  };
  // One float addition per statement, in this order: the sums are bit-exact game rules.
  float rate = start;
  if (is_level(levels.cpu)) rate += term(levels.cpu);
  // Level 0 passes this test though it adds no term, so a PC without upgrades still earns its base
  // rate. Tier 1 with only the board at level 2, starting from 0, gives about 0.0002 + 0.00008 =
  // 0.00028.
  if (levels.cpu >= 0 && levels.cpu <= kMaxLevel) rate += tier_data(tier)->base;
  if (is_level(levels.board)) rate += term(levels.board);
  if (is_level(levels.power)) rate += term(levels.power);
  if (is_level(levels.graphics)) rate += term(levels.graphics);
  return rate;
}

}  // namespace homerig
