#include "economy/promo_code.h"

#include <gtest/gtest.h>

#include "host/headless_game.h"
#include "wire/keys.h"

namespace homerig {
namespace {

constexpr const char* kPromo = R"({"index": 102, "name": "promo", "objects": [
  {"id": "code_field", "kind": "input"},
  {"id": "redeem", "kind": "button", "on_tap": "promo.Exchange"},
  {"id": "status", "kind": "text"}],
  "components": [{"id": "promo", "type": "CheckPomocode",
    "fields": {"Field": "code_field", "Status": "status"}}]})";

class PromoCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.settings.set("promo_code_1", "AAAAABBBBBCCCCCDDDDD"));
    ASSERT_TRUE(game.settings.set("promo_code_2", "SHORT1"));
    ASSERT_TRUE(game.settings.set("promo_code_4", "ZZZZZYYYYYXXXXXWWWWW"));
    game.store().WriteFloat(keys::kBalance, 5.0f);
    ASSERT_FALSE(game.load(kPromo));
    ASSERT_FALSE(game.open(102));
  }
  void redeem(const std::string& code) {
    ASSERT_FALSE(game.type("code_field", code));
    ASSERT_FALSE(game.tap("redeem"));
  }
  float balance() { return game.store().ReadFloat(keys::kBalance); }
  HeadlessGame game;
};

TEST_F(PromoCodeTest, ACodePaysOnceAndSaysSoTheSecondTime) {
  redeem("AAAAABBBBBCCCCCDDDDD");
  EXPECT_EQ(balance(), 1005.0f);
  EXPECT_EQ(game.text("status"), "Code accepted");
  redeem("AAAAABBBBBCCCCCDDDDD");
  EXPECT_EQ(balance(), 1005.0f);
  EXPECT_EQ(game.text("status"), "This code was already used");
  // Another code still pays its own reward once.
  redeem("SHORT1");
  EXPECT_EQ(balance(), 3505.0f);
  redeem("SHORT1");
  EXPECT_EQ(balance(), 3505.0f);
}

// The record is in the store: a restart of the game does not make a used code pay again.
TEST_F(PromoCodeTest, TheRecordOutlivesARestart) {
  redeem("ZZZZZYYYYYXXXXXWWWWW");
  const float paid = balance();
  game.restart();
  ASSERT_FALSE(game.open(102));
  redeem("ZZZZZYYYYYXXXXXWWWWW");
  EXPECT_EQ(balance(), paid);
  EXPECT_EQ(game.text("status"), "This code was already used");
}

// The record belongs to the code's text: a slot given a new code by the operator pays for it.
TEST_F(PromoCodeTest, ANewCodeInAUsedSlotPays) {
  redeem("AAAAABBBBBCCCCCDDDDD");
  ASSERT_TRUE(game.settings.set("promo_code_1", "NEWCODE2"));
  redeem("NEWCODE2");
  EXPECT_EQ(balance(), 2005.0f);
}

TEST_F(PromoCodeTest, TextMatchingNoCodePaysNothingAndMarksNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"AAAAABBBBBCCCCCDDDDD ", "This code is not valid"},
      {"aaaaabbbbbcccccddddd", "This code is not valid"},
      {"", "Type a promo code first"}};
  for (const auto& [typed, status] : cases) {
    redeem(typed);
    EXPECT_EQ(game.text("status"), status) << typed;
  }
  EXPECT_EQ(balance(), 5.0f);
  // The near misses used nothing up.
  redeem("AAAAABBBBBCCCCCDDDDD");
  EXPECT_EQ(balance(), 1005.0f);
}

}  // namespace
}  // namespace homerig
