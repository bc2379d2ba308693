// The restore reply as the server writes it (wire/restore_codec.h, each value in the text the game
// uploaded it in, with the player's decimal separator) and as the game reads it (read_restore):
// every value comes back in its own place.

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <variant>

#include "net/restore.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

using Value = std::variant<std::int32_t, float>;
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct RestoreCase {
  const char* name;
  char decimal;
  std::array<Value, kRestoreFields> values;
  bool profit_reported = true;  // else the server has never heard of a mined total
};

// The text of a position as the server replies it: the text the game sent.
std::string reply_text(const RestorePosition& position, const Value& value, char decimal) {
  if (position.kind == ValueKind::Int) return int_text(std::get<std::int32_t>(value));
  if (position.slot == RestoreSlot::ProfitInformation) {
    return rounded_float_text(std::get<float>(value), decimal);
  }
  return float_text(std::get<float>(value), decimal);
}

// Ints where the positions hold ints and floats where they hold floats, each position's value
// distinct from its neighbours'.
std::array<Value, kRestoreFields> distinct(std::int32_t tier, std::int32_t house, float scale) {
  std::array<Value, kRestoreFields> values;
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    if (kRestorePositions[i].kind == ValueKind::Int) {
      values[i] = static_cast<std::int32_t>(100 + i);
    } else {
      values[i] = scale * static_cast<float>(i + 1);
    }
  }
  values[kRestoreTierPosition] = tier;
  values[kRestoreHousePosition] = house;
  return values;
}

class RestoreRoundTrip : public ::testing::TestWithParam<RestoreCase> {};

TEST_P(RestoreRoundTrip, EveryValueComesBackInItsPlace) {
  const RestoreCase& c = GetParam();
  std::array<std::string, kRestoreFields> texts;
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    texts[i] = reply_text(kRestorePositions[i], c.values[i], c.decimal);
  }
  if (!c.profit_reported) texts[kRestoreFields - 1] = std::string(kNoProfitInformation);
  const std::string reply = restore_reply_text(texts);
  const auto read = read_restore(reply, c.decimal);
  ASSERT_TRUE(read) << reply;
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    const bool unreported = !c.profit_reported && i == kRestoreFields - 1;
    const Value expected = unreported ? Value(0.0f) : c.values[i];
    EXPECT_EQ(read->values[i], expected) << "position " << i << " of " << reply;
  }
  EXPECT_EQ(read->tier_text, texts[kRestoreTierPosition]);
  EXPECT_EQ(read->house_text, texts[kRestoreHousePosition]);
}

std::array<Value, kRestoreFields> extremes() {
  auto values = distinct(0, 0, 1.0f);
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    if (kRestorePositions[i].kind == ValueKind::Int && i != kRestoreTierPosition &&
        i != kRestoreHousePosition) {
      values[i] = i % 2 == 0 ? kMax : kMin;
    }
  }
  return values;
}

// Floats that print in the exponent form of float_text: large and tiny amounts, both signs.
std::array<Value, kRestoreFields> exponents() {
  auto values = distinct(20, 5, 1.0f);
  const float samples[] = {1.5e10f, 2.5e-7f, -3.25e12f, 3.4e38f, -1e-5f};
  std::size_t next = 0;
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    if (kRestorePositions[i].kind != ValueKind::Int) values[i] = samples[next++ % 5];
  }
  return values;
}

INSTANTIATE_TEST_SUITE_P(
    Replies, RestoreRoundTrip,
    ::testing::Values(RestoreCase{"dot", '.', distinct(3, 2, 0.25f)},
                      RestoreCase{"comma", ',', distinct(3, 2, 0.25f)},
                      RestoreCase{"top_tier_and_house", '.', distinct(20, 5, 1.5f)},
                      RestoreCase{"nothing_owned", ',', distinct(0, 0, 0.5f)},
                      RestoreCase{"integers_at_both_ends", '.', extremes()},
                      RestoreCase{"exponents_dot", '.', exponents()},
                      RestoreCase{"exponents_comma", ',', exponents()},
                      RestoreCase{"no_mined_total_yet", ',', distinct(1, 1, 0.75f), false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace homerig
