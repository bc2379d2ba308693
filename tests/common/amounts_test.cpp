// The texts of a money change shown by the "+X" feedback.
#include "common/amounts.h"

#include <gtest/gtest.h>

namespace homerig {
namespace {

TEST(ChangeTexts, SignUnitAndTheDisplaysRounding) {
  EXPECT_EQ(dollar_change_text(100), "+100 $");
  EXPECT_EQ(dollar_change_text(-24), "-24 $");
  EXPECT_EQ(dollar_change_text(0), "+0 $");
  // Past the 32-bit range: a payout added to a full balance is still told right.
  EXPECT_EQ(dollar_change_text(-2147483648LL), "-2147483648 $");
  EXPECT_EQ(bitcoin_change_text(0.5f, '.'), "+0.5 ₿");
  EXPECT_EQ(bitcoin_change_text(-3.0f, '.'), "-3 ₿");
  EXPECT_EQ(bitcoin_change_text(0.5f, ','), "+0,5 ₿");
  // A tap at the first PC's rate: rounded at four decimals as the balance is shown.
  EXPECT_EQ(bitcoin_change_text(0.00012f, '.'), "+0.0001 ₿");
  EXPECT_EQ(bitcoin_change_text(1000000000.0f, '.'), "+1000000000 ₿");
}

}  // namespace
}  // namespace homerig
