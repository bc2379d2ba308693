/*
 * Sells bitcoin for dollars on the exchange screen and checks what moves in the store. Typing sets
 * the amount, the next frame shows its worth at the stored rate, and the button then sells, gives
 * a reason in the status line, or opens the refusal screen. These steps share the store's course,
 * balance and balancedollars, and a refusal must leave both balances as they were. Opening the
 * screen also requests the rate, and a reply that can be read replaces the stored one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/money_support.h"

namespace homerig {
namespace {

using money_test::load_and_open;

// Has to equal both the scene field of the component and the index of the second screen in
// kScreens.
constexpr int kRefused = 7;

constexpr const char* kScreens = R"({"screens": [
  {"index": 30, "name": "exchange", "objects": [
     {"id": "amount", "kind": "input", "on_edit": "have.Exchange"},
     {"id": "change", "kind": "button", "on_tap": "have.Change"},
     {"id": "course", "kind": "text", "text": "rate soon"},
     {"id": "dollars", "kind": "text"},
     {"id": "status", "kind": "text"}],
   "components": [{"id": "have", "type": "Have", "fields": {
       "Field": "amount", "CourseText": "course", "DollarsText": "dollars", "scene": 7,
       "Status": "status"}}]},
  {"index": 7, "name": "refused", "objects": [], "components": []}]})";

class ExchangeTest : public ::testing::Test {
 protected:
  // The figures go in before the screen opens. The rate request sent on opening stays unanswered
  // unless a test replies, so the stored 250 $ per bitcoin holds until then.
  void SetUp() override {
    game.store().WriteInt("course", 250);
    game.store().WriteFloat("balance", 10.0f);
    game.store().WriteInt("balancedollars", 100);
    load_and_open(game, kScreens, 30);
  }
  // Types the amount, lets a frame show its preview, and confirms.
  void exchange(const std::string& typed) {
    ASSERT_FALSE(game.type("amount", typed));
    game.frames(1, 0.1f);
    ASSERT_FALSE(game.tap("change"));
  }
  HeadlessGame game;
};

TEST_F(ExchangeTest, PreviewAndExchangeOfAWholeAmount) {
  ASSERT_FALSE(game.type("amount", "3"));
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("dollars"), "750 $");
  ASSERT_FALSE(game.tap("change"));
  EXPECT_EQ(game.store().ReadFloat("balance"), 7.0f);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 850);
  EXPECT_EQ(game.runtime().current_index(), 30);
}

struct AmountCase {
  const char* typed;
  char decimal;
  float coins_taken;  // as the 32-bit amount the balance loses
  std::int32_t dollars_paid;
};

class ExchangeRounding : public ExchangeTest, public ::testing::WithParamInterface<AmountCase> {};

// Dollars come from the amount rounded half to even; the bitcoin taken is the exact amount.
TEST_P(ExchangeRounding, CreditsTheRoundedAmountAndDebitsTheTypedOne) {
  const AmountCase& c = GetParam();
  game.locale.set(c.decimal);
  exchange(c.typed);
  EXPECT_EQ(game.runtime().current_index(), 30);
  EXPECT_EQ(game.store().ReadFloat("balance"), 10.0f - c.coins_taken);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 100 + c.dollars_paid);
}

// At 250 $ a bitcoin, 2.5 rounds to 2 and pays 500, 3.5 rounds to 4 and pays 1000, and 0.6 rounds
// to 1 and pays 250 while the balance loses just 0.6. Blanks around the number and an exponent are
// accepted, and 10 sells the whole balance.
INSTANTIATE_TEST_SUITE_P(
    Amounts, ExchangeRounding,
    ::testing::Values(AmountCase{"2.5", '.', 2.5f, 500}, AmountCase{"3.5", '.', 3.5f, 1000},
                      AmountCase{"1.5", '.', 1.5f, 500}, AmountCase{" 4 ", '.', 4.0f, 1000},
                      AmountCase{"10", '.', 10.0f, 2500}, AmountCase{"2,5", ',', 2.5f, 500},
                      AmountCase{"1.5e0", '.', 1.5f, 500}, AmountCase{"0.6", '.', 0.6f, 250}));

// The preview and the status tell two cases apart: text that is no number leaves the preview
// empty, while a number worth nothing shows 0 $.
struct NoSaleCase {
  const char* typed;
  char decimal;
  const char* preview;
  const char* status;
};

class ExchangeNoSale : public ExchangeTest, public ::testing::WithParamInterface<NoSaleCase> {};

// After a good amount (3 bitcoin, 750 $), text that is no number, or an amount whose dollars round
// to 0, sells nothing at all and says why on the screen.
TEST_P(ExchangeNoSale, TakesNothingAndSaysWhy) {
  const NoSaleCase& c = GetParam();
  game.locale.set(c.decimal);
  ASSERT_FALSE(game.type("amount", "3"));
  game.frames(1, 0.1f);
  ASSERT_EQ(game.text("dollars"), "750 $");
  ASSERT_FALSE(game.type("amount", c.typed));
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("dollars"), c.preview);
  // The second tap checks that a refusal leaves nothing behind that would let the same amount
  // through on a retry.
  for (int tap = 0; tap < 2; ++tap) {
    ASSERT_FALSE(game.tap("change"));
    EXPECT_EQ(game.text("status"), c.status);
    EXPECT_EQ(game.runtime().current_index(), 30);
    EXPECT_EQ(game.store().ReadFloat("balance"), 10.0f);
    EXPECT_EQ(game.store().ReadInt("balancedollars"), 100);
  }
}

constexpr const char* kTypeAmount = "Type an amount";
constexpr const char* kWorthNothing = "That comes to 0 $: sell a larger amount";

INSTANTIATE_TEST_SUITE_P(
    Amounts, ExchangeNoSale,
    ::testing::Values(
        NoSaleCase{"", '.', "", kTypeAmount}, NoSaleCase{"abc", '.', "", kTypeAmount},
        NoSaleCase{"3x", '.', "", kTypeAmount}, NoSaleCase{"1e", '.', "", kTypeAmount},
        NoSaleCase{"--2", '.', "", kTypeAmount},
        // The other separator typed for the decimal one is not a number (a group
        // separator stands only between groups of three), rather than ten times the
        // amount.
        NoSaleCase{"1,5", '.', "", kTypeAmount}, NoSaleCase{"1.5", ',', "", kTypeAmount},
        // Half to even: 0.5 rounds to no bitcoin, so to no dollars.
        NoSaleCase{"0.4", '.', "0 $", kWorthNothing}, NoSaleCase{"0.5", '.', "0 $", kWorthNothing},
        NoSaleCase{"0,5", ',', "0 $", kWorthNothing}, NoSaleCase{"0", '.', "0 $", kWorthNothing}));

// 2.75 has an exact binary form, so the difference is exactly 0. It rounds to 3 for the dollars,
// hence 3 × 250 = 750, and an amount equal to the balance doesn't count as too large.
TEST_F(ExchangeTest, AmountEqualToTheBalanceLeavesZero) {
  game.store().WriteFloat("balance", 2.75f);
  exchange("2.75");
  EXPECT_EQ(game.store().ReadFloat("balance"), 0.0f);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 100 + 750);
}

TEST_F(ExchangeTest, ConfirmingBeforeTypingSellsNothing) {
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("dollars"), "");
  ASSERT_FALSE(game.tap("change"));
  EXPECT_EQ(game.text("status"), "Type an amount");
  EXPECT_EQ(game.runtime().current_index(), 30);
  EXPECT_EQ(game.store().ReadFloat("balance"), 10.0f);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 100);
}

// A refusal's words belong to the amount refused: typing again takes them away, and a sale
// leaves none behind.
TEST_F(ExchangeTest, TheRefusalLineGoesWithItsAmount) {
  exchange("0.4");
  ASSERT_EQ(game.text("status"), kWorthNothing);
  ASSERT_FALSE(game.type("amount", "2"));
  // No frame has run since the typing, so the line has to be cleared by the edit and not by the
  // next frame.
  EXPECT_EQ(game.text("status"), "");
  exchange("abc");
  ASSERT_EQ(game.text("status"), kTypeAmount);
  exchange("2");
  EXPECT_EQ(game.text("status"), "");
  // The first 2 was typed but not confirmed, so a single sale counts: 100 + 2 × 250.
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 600);
}

// An amount typed after the last frame is credited at its own value, not the stale preview's.
TEST_F(ExchangeTest, AmountTypedSinceTheLastFrameIsCreditedAtItsOwnValue) {
  exchange("1");
  ASSERT_FALSE(game.type("amount", "2"));
  // The preview on the screen still belongs to the amount 1. The sale has to work out 2 × 250 =
  // 500 afresh; paying the previewed 250 again would end at 600 dollars.
  ASSERT_FALSE(game.tap("change"));
  EXPECT_EQ(game.store().ReadFloat("balance"), 7.0f);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 100 + 250 + 500);
}

struct RefusalCase {
  const char* name;
  std::int32_t course;
  float balance;
  std::int32_t dollars;
  const char* typed;
};

class ExchangeRefusal : public ExchangeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ExchangeRefusal, OpensTheSceneAndWritesNothing) {
  const RefusalCase& c = GetParam();
  // These replace the figures from SetUp while the screen is already open, so the component can't
  // rely on values read at opening.
  game.store().WriteInt("course", c.course);
  game.store().WriteFloat("balance", c.balance);
  game.store().WriteInt("balancedollars", c.dollars);
  exchange(c.typed);
  EXPECT_EQ(game.runtime().current_index(), kRefused);
  EXPECT_EQ(game.store().ReadFloat("balance"), c.balance);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), c.dollars);
}

// 10.5 rounds to 10, which the balance covers, so it is the typed amount that must be compared.
// 5000000 × 1000 wraps to 705032704, which looks like a valid price, so checking the sign isn't
// enough. 2147483000 + 1000 passes 2147483647. A typed 0 opens the scene when there is no rate but
// sets the status line when there is one, so the missing rate takes precedence.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ExchangeRefusal,
    ::testing::Values(
        RefusalCase{"MoreThanTheBalance", 250, 10.0f, 100, "10.5"},
        RefusalCase{"MinusOne", 250, 10.0f, 100, "-1"},
        // Rounds to 0 dollars, and would otherwise add 0.4 bitcoin.
        RefusalCase{"NegativeFraction", 250, 10.0f, 100, "-0.4"},
        RefusalCase{"NoRateEverReceived", 0, 10.0f, 100, "3"},
        RefusalCase{"NegativeRate", -5, 10.0f, 100, "3"},
        RefusalCase{"NoRateAndNothingTyped", 0, 10.0f, 100, "0"},
        // 1000 x 3e6 wraps to a negative preview; 1000 x 5e6 wraps to a positive one.
        RefusalCase{"PreviewWrapsNegative", 1000, 1.0e9f, 100, "3000000"},
        RefusalCase{"PreviewWrapsPositive", 1000, 1.0e9f, 100, "5000000"},
        RefusalCase{"BalancePastTheIntegerRange", 1000, 10.0f, 2147483000, "1"},
        // Too large to round into an integer: the rounded amount would be a stale one.
        RefusalCase{"AmountPastTheIntegerRange", 1, 1.0e13f, 100, "1e12"}),
    [](const ::testing::TestParamInfo<RefusalCase>& p) { return std::string(p.param.name); });

// 3000000 × 1000 is 3000000000, and taking 2^32 away leaves -1294967296. The preview shows that as
// it is; the refusal comes with the tap.
TEST_F(ExchangeTest, WrappedPreviewIsShownAsThe32BitProduct) {
  game.store().WriteInt("course", 1000);
  ASSERT_FALSE(game.type("amount", "3000000"));
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("dollars"), "-1294967296 $");
}

TEST_F(ExchangeTest, RateRequestOnOpenCarriesTheConstantField) {
  const auto sent = money_test::sent_to(game, "/OpenCourse.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Form{{"Course", "Course"}}));
}

TEST_F(ExchangeTest, RateReplyIsStoredShownAndUsedByThePreview) {
  EXPECT_EQ(game.text("course"), "rate soon");
  // The newline after the number is tolerated. Until this reply the label kept the placeholder
  // from the screen definition, even though a rate of 250 was stored.
  game.http.reply("/OpenCourse.php", "300\n");
  ASSERT_FALSE(game.type("amount", "2"));
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("course"), 300);
  EXPECT_EQ(game.text("course"), "1 ₿ = 300 $");
  EXPECT_EQ(game.text("dollars"), "600 $");
}

class UnreadableRate : public ExchangeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnreadableRate, LeavesTheStoredRateAndTheText) {
  game.http.reply("/OpenCourse.php", GetParam());
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("course"), 250);
  EXPECT_EQ(game.text("course"), "rate soon");
  EXPECT_EQ(game.log.lines().size(), 1u);
}

// A reply counts as a whole or not at all: 300 $ isn't taken as 300, nor 1,000 as 1000, and
// 2147483648 is one past the largest 32-bit integer.
INSTANTIATE_TEST_SUITE_P(Replies, UnreadableRate,
                         ::testing::Values("", "abc", "3.5", "300 $", "2147483648", "1,000"));

TEST_F(ExchangeTest, RateErrorsAreLoggedAndChangeNothing) {
  game.http.fail("/OpenCourse.php", "Could not resolve host");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has("Произошла ошибка: Could not resolve host"));
  EXPECT_EQ(game.store().ReadInt("course"), 250);

  // The failure used up the first request, so the screen is opened again to send another. The body
  // 999 would be a readable rate; the status 500 is what keeps it out of the store.
  ASSERT_FALSE(game.open(30));
  game.http.reply("/OpenCourse.php", "999", 500);
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has("Произошла ошибка: 500 Internal Server Error"));
  EXPECT_EQ(game.store().ReadInt("course"), 250);
  EXPECT_EQ(game.text("course"), "rate soon");
}

TEST_F(ExchangeTest, RateReplyAfterTheScreenClosedIsDropped) {
  // Opening another screen closes the exchange while its request is still pending. The reply that
  // follows is a readable rate, so the closed screen is the sole reason for dropping it.
  ASSERT_FALSE(game.open(kRefused));
  game.http.reply("/OpenCourse.php", "300");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("course"), 250);
}

}  // namespace
}  // namespace homerig
