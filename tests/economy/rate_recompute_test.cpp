// The rate recomputation of the cooler restart and the bank payment. Both rules are bit-exact
// (32-bit float additions in a fixed order), so the results are compared bit for bit on purpose,
// against sums written out here in the game's order.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "economy/pc_catalog.h"

namespace homerig {
namespace {

std::uint32_t float_bits(float f) { return std::bit_cast<std::uint32_t>(f); }

struct RateCase {
  const char* name;
  int tier;
  Levels levels;  // cpu, board, power, graphics
  float start;
  TermRule rule;
  float expected;
};

constexpr TermRule kCooler = TermRule::kRoundedDecimal;
constexpr TermRule kBank = TermRule::kFloatProduct;

// clang-format off
const RateCase kCases[] = {
  // Cooler: each term is the decimal product rounded once (2 × 0.0005 = 0.001, 3 × 0.0005 = 0.0015).
  {"cooler tier 3 c2 m3 p1 g0", 3, {2, 3, 1, 0}, 0.0f, kCooler,
   0.0f + 0.001f + 0.025f + 0.0015f + 0.0005f},
  // 5 × 0.00014 = 0.0007 rounded once is not the float product 5 × 0.00014f, and the sums differ.
  {"cooler tier 2 board 5", 2, {0, 5, 0, 0}, 0.0f, kCooler, 0.0f + 0.007f + 0.0007f},
  {"bank tier 2 board 5", 2, {0, 5, 0, 0}, 0.0f, kBank, 0.0f + 0.007f + 5.0f * 0.00014f},
  {"cooler tier 10 c3 m5 p5 g5", 10, {3, 5, 5, 5}, 0.0f, kCooler,
   0.0f + 0.30366f + 3.061f + 0.5061f + 0.5061f + 0.5061f},
  {"bank tier 10 c3 m5 p5 g5", 10, {3, 5, 5, 5}, 0.0f, kBank,
   0.0f + 3.0f * 0.10122f + 3.061f + 5.0f * 0.10122f + 5.0f * 0.10122f + 5.0f * 0.10122f},
  // All four at 5: summed term by term, which is not base + 20 × increment in floats.
  {"cooler tier 4 all 5", 4, {5, 5, 5, 5}, 0.0f, kCooler,
   0.0f + 0.0256f + 0.256f + 0.0256f + 0.0256f + 0.0256f},
  {"bank tier 4 all 5", 4, {5, 5, 5, 5}, 0.0f, kBank,
   0.0f + 5.0f * 0.00512f + 0.256f + 5.0f * 0.00512f + 5.0f * 0.00512f + 5.0f * 0.00512f},
  {"bank tier 5 all 5", 5, {5, 5, 5, 5}, 0.0f, kBank,
   0.0f + 5.0f * 0.03374f + 1.687f + 5.0f * 0.03374f + 5.0f * 0.03374f + 5.0f * 0.03374f},
  {"bank tier 1 c2 m0 p1 g5", 1, {2, 0, 1, 5}, 0.0f, kBank,
   0.0f + 2.0f * 0.00004f + 0.0002f + 1.0f * 0.00004f + 5.0f * 0.00004f},
  // The CPU's increment for every component, also where the motherboard's own differs.
  {"cooler tier 18 board 5", 18, {0, 5, 0, 0}, 0.0f, kCooler, 0.0f + 0.26f + 0.0255f},
  {"bank tier 20 board 1", 20, {0, 1, 0, 0}, 0.0f, kBank, 0.0f + 12.742f + 1.0f * 0.4148f},
  // The cooler sums on from the value its field holds.
  {"cooler from 1.0", 1, {1, 0, 0, 0}, 1.0f, kCooler, 1.0f + 0.00004f + 0.0002f},
  // A CPU level outside 0..5 drops its term and the base rate; other bad levels drop their term.
  {"cpu level 6", 1, {6, 1, 0, 0}, 0.0f, kCooler, 0.0f + 0.00004f},
  {"cpu level -1", 1, {-1, 0, 0, 2}, 0.0f, kBank, 0.0f + 2.0f * 0.00004f},
  {"board level 7", 2, {0, 7, 0, 0}, 0.0f, kBank, 0.0f + 0.007f},
  {"tier 0", 0, {5, 5, 5, 5}, 0.0f, kBank, 0.0f},
  {"tier 21 keeps the start", 21, {1, 1, 1, 1}, 0.5f, kCooler, 0.5f},
};
// clang-format on

TEST(RateRecompute, SumsInTheGameOrderBitForBit) {
  for (const RateCase& c : kCases)
    EXPECT_EQ(float_bits(recompute_rate(c.tier, c.levels, c.start, c.rule)), float_bits(c.expected))
        << c.name << ": got " << recompute_rate(c.tier, c.levels, c.start, c.rule);
}

TEST(RateRecompute, TheTwoTermRulesAndTheClosedFormAreDifferentNumbers) {
  // Guards the cases above: if these were equal the table could not tell the rules apart.
  const Levels board5{0, 5, 0, 0};
  EXPECT_NE(float_bits(recompute_rate(2, board5, 0.0f, kCooler)),
            float_bits(recompute_rate(2, board5, 0.0f, kBank)));
  const Levels all5{5, 5, 5, 5};
  EXPECT_NE(float_bits(recompute_rate(4, all5, 0.0f, kBank)),
            float_bits(0.256f + 0.00512f * 20.0f));
}

}  // namespace
}  // namespace homerig
