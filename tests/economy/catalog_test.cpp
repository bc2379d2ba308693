// The catalogue against the game's published tables, written out here as published: the tier
// table, the component exceptions, the cooler prices and the bank's per-tier figures.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "economy/pc_catalog.h"
#include "wire/index.h"

namespace homerig {
namespace {

using keys::Part;
using Prices = std::array<std::int32_t, 5>;

// The row for a tier sits at index tier - 1, and the price of a level at index level - 1. Tier 2,
// for example, starts from a rate of 0.007, gains 0.00014 per component level and asks 1456 for
// level 3.
struct PublishedTier {
  float base;
  float increment;
  Prices prices;
};

// clang-format off
constexpr PublishedTier kPublished[] = {
  {0.0002f,  0.00004f, {24, 48, 96, 192, 384}},
  {0.007f,   0.00014f, {364, 728, 1456, 2912, 5824}},
  {0.025f,   0.0005f,  {2053, 4106, 8212, 16424, 32848}},
  {0.256f,   0.00512f, {25318, 50636, 101272, 202544, 405088}},
  {1.687f,   0.03374f, {164110, 328220, 656440, 1312880, 2625760}},
  {0.001f,   0.00004f, {72, 144, 288, 576, 1152}},
  {0.021f,   0.00042f, {1092, 2184, 4368, 8736, 17472}},
  {0.075f,   0.0015f,  {6159, 12318, 24636, 49272, 98544}},
  {0.768f,   0.01536f, {75954, 151908, 303816, 607632, 1215264}},
  {3.061f,   0.10122f, {492330, 984660, 1969320, 3938640, 7877280}},
  {0.0012f,  0.00004f, {144, 288, 576, 1152, 2304}},
  {0.042f,   0.00084f, {2184, 4296, 8592, 17184, 34368}},
  {0.15f,    0.003f,   {12318, 24636, 49272, 98544, 197088}},
  {1.536f,   0.03f,    {151908, 303816, 303816, 607632, 1822896}},
  {10.122f,  0.202f,   {984660, 1969320, 3938640, 7877280, 15754560}},
  {0.002f,   0.00004f, {240, 480, 960, 1920, 3840}},
  {0.07f,    0.0014f,  {3640, 7280, 14560, 29120, 58240}},
  {0.26f,    0.0051f,  {20530, 41060, 82120, 164240, 328480}},
  {2.56f,    0.0512f,  {253180, 506360, 1012720, 2025440, 4050880}},
  {12.742f,  0.4148f,  {1641100, 3282200, 6564400, 13128800, 26257600}},
};

// Components that differ from their tier's row, in full.
struct PublishedPart {
  // The tier and the part together are the key; the increment and prices then replace those of the
  // tier's row, while the base rate stays the tier's.
  int tier;
  Part part;
  float increment;
  Prices prices;
};
// An entry is given whole even where little of it differs. For tier 14's CPU the increment equals
// the row's 0.03 and the prices change at levels 2 and 5; for tier 20 the prices equal the row's
// and the increment changes, 0.41484 against 0.4148.
constexpr PublishedPart kPublishedExceptions[] = {
  {14, Part::CPU,         0.03f,    {151908, 302816, 303816, 607632, 1522896}},
  {15, Part::CPU,         0.202f,   {984660, 1969320, 3938640, 7877280, 11754560}},
  {18, Part::MotherBoard, 0.005f,   {20530, 41060, 82120, 164240, 328480}},
  {20, Part::MotherBoard, 0.41484f, {1641100, 3282200, 6564400, 13128800, 26257600}},
  {20, Part::PowerSupply, 0.41484f, {1641100, 3282200, 6564400, 13128800, 26257600}},
  {20, Part::GraphicCard, 0.41484f, {1641100, 3282200, 6564400, 13128800, 26257600}},
};

// Indexed by tier - 1. Each price equals the level 2 price in the same tier's row of kPublished,
// such as 4106 for tier 3. Exceptions don't carry over: tier 14 has 303816 here while its CPU asks
// 302816 for level 2.
constexpr std::int32_t kPublishedCoolerPrices[] = {
  48, 728, 4106, 50636, 328220, 144, 2184, 12318, 151908, 984660,
  288, 4296, 24636, 303816, 1969320, 480, 7280, 41060, 506360, 3282200};

// The bank's table: daily charge, base rate, step per component level.
struct PublishedBankTier {
  std::int32_t charge;
  float base;
  float step;
};
constexpr PublishedBankTier kPublishedBank[] = {
  {15, 0.0002f, 0.00004f},      {258, 0.007f, 0.00014f},     {585, 0.025f, 0.0005f},
  {2560, 0.256f, 0.00512f},     {8950, 1.687f, 0.03374f},    {30, 0.001f, 0.00004f},
  {416, 0.021f, 0.00042f},      {4147, 0.075f, 0.0015f},     {125769, 0.768f, 0.01536f},
  {432540, 3.061f, 0.10122f},   {62, 0.0012f, 0.00004f},     {820, 0.042f, 0.00084f},
  {15200, 0.15f, 0.003f},       {306700, 1.536f, 0.03f},     {1203410, 10.122f, 0.202f},
  {140, 0.002f, 0.00004f},      {8950, 0.07f, 0.0014f},      {20420, 0.26f, 0.0051f},
  {195000, 2.56f, 0.0512f},     {8950, 12.742f, 0.4148f}};
// clang-format on

// Rates are compared bit for bit on purpose: each is the float nearest its published decimal, the
// same float the compiler makes of the literal above.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Looks for the exact pair and returns a pointer into the static table, so it stays valid. Null is
// the usual answer and means that the component follows its tier's row.
const PublishedPart* exception_for(int tier, Part part) {
  for (const PublishedPart& e : kPublishedExceptions)
    if (e.tier == tier && e.part == part) return &e;
  return nullptr;
}

// The base rate has no exceptions, so it is checked once per tier, ahead of the loop over the
// parts.
TEST(PcCatalog, EveryPriceAndRateOfEveryComponentIsThePublishedOne) {
  for (int tier = 1; tier <= keys::kTierCount; ++tier) {
    const PublishedTier& row = kPublished[tier - 1];
    EXPECT_EQ(bits(base_rate(tier)), bits(row.base)) << "tier " << tier;
    for (Part part : keys::kParts) {
      const PublishedPart* e = exception_for(tier, part);
      const float increment = e ? e->increment : row.increment;
      const Prices& prices = e ? e->prices : row.prices;
      SCOPED_TRACE("tier " + std::to_string(tier) + " part " +
                   std::to_string(static_cast<int>(part)));
      EXPECT_EQ(bits(part_increment(tier, part)), bits(increment));
      for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(part_price(tier, part, level), prices[index_of(level - 1)]) << "level " << level;
    }
  }
}

TEST(PcCatalog, CoolerPricesAndTheBankTableMatchTheCatalogue) {
  for (int tier = 1; tier <= keys::kTierCount; ++tier) {
    SCOPED_TRACE("tier " + std::to_string(tier));
    EXPECT_EQ(cooler_price(tier), kPublishedCoolerPrices[tier - 1]);
    const PublishedBankTier& bank = kPublishedBank[tier - 1];
    EXPECT_EQ(daily_charge(tier), bank.charge);
    // The bank restores rates from the same base and the CPU's increment.
    EXPECT_EQ(bits(base_rate(tier)), bits(bank.base));
    // The choice of the CPU matters at tier 20: it keeps the row's 0.4148, which is the bank's
    // step, while the three components listed as exceptions there use 0.41484.
    EXPECT_EQ(bits(part_increment(tier, Part::CPU)), bits(bank.step));
  }
}

// Tiers 0 and 21 are the nearest values outside 1 to 20. A missing part price is an empty
// optional, whereas the rates, the cooler price and the daily charge answer a plain 0.
TEST(PcCatalog, OutsideTheTiersAndLevelsThereIsNothing) {
  for (int tier : {0, -1, 21}) {
    EXPECT_FALSE(is_tier(tier));
    EXPECT_EQ(base_rate(tier), 0.0f);
    EXPECT_EQ(part_increment(tier, Part::CPU), 0.0f);
    EXPECT_EQ(part_price(tier, Part::CPU, 1), std::nullopt);
    EXPECT_EQ(cooler_price(tier), 0);
    EXPECT_EQ(daily_charge(tier), 0);
  }
  // The tier is valid here, so the level alone, one step outside 1 to 5 on either side, has to
  // empty the result.
  EXPECT_EQ(part_price(1, Part::CPU, 0), std::nullopt);
  EXPECT_EQ(part_price(1, Part::CPU, 6), std::nullopt);
}

TEST(PcCatalog, NearestFloatRoundsTheExactDecimalProductOnce) {
  // dec keeps a decimal as an integer and a count of decimal places, 4 and 5 for 0.00004, so
  // nothing is rounded before nearest_float multiplies.
  EXPECT_EQ(dec("0.00004").units, 4);
  EXPECT_EQ(dec("0.00004").scale, 5);
  EXPECT_EQ(dec("12.742").units, 12742);
  // 3 × 0.10122 = 0.30366 exactly; the float product of the rounded increment lands elsewhere.
  EXPECT_EQ(bits(nearest_float(dec("0.10122"), 3)), bits(0.30366f));
  EXPECT_NE(bits(nearest_float(dec("0.10122"), 3)), bits(3.0f * 0.10122f));
}

}  // namespace
}  // namespace homerig
