#include <gtest/gtest.h>

#include "host/headless_game.h"

namespace homerig {
namespace {

constexpr const char* kSendMoneyScreens = R"({"screens": [
  {"index": 40, "name": "send money", "objects": [
     {"id": "amount", "kind": "input", "on_edit": "send.Exchange"},
     {"id": "come", "kind": "text"}, {"id": "status", "kind": "text"},
     {"id": "send_button", "kind": "button", "on_tap": "send.Change"},
     {"id": "delta", "kind": "text", "visible": false}],
   "components": [{"id": "send", "type": "Friends_Send_Money",
     "fields": {"Field": "amount", "ComeText": "come", "Status": "status", "scene": 41,
                "Delta": "delta"}}]},
  {"index": 41, "name": "too poor"}]})";

class SendMoney : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(game.load(kSendMoneyScreens));
    game.store().WriteInt("code", 1234567);
    game.store().WriteInt("person_scene", 2);
    game.store().WriteInt("balancedollars", 100);
    ASSERT_FALSE(game.open(40));
  }
  void friend_answers(const std::string& reply) {
    game.http.reply("/friends_list.php", reply);
    game.frames(1, 0.1f);
  }
  HeadlessGame game;
};

TEST_F(SendMoney, AmountIsATenthRoundedHalfToEven) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // A tenth of 25 is 2.5 and goes to the even 2, while 35 gives 3.5 and goes to 4. The order of
  // rows matters: "abc" is no number and leaves the "7 $" of the row before it.
  const Case cases[] = {{"25", "2 $"},   {"35", "4 $"},   {"15", "2 $"},
                        {"5", "0 $"},    {"4", "0 $"},    {"123", "12 $"},
                        {"-30", "-3 $"}, {" 70 ", "7 $"}, {"abc", "7 $"}};
  for (const Case& c : cases) {
    ASSERT_FALSE(game.type("amount", c.typed));
    game.frames(1, 0.1f);
    EXPECT_EQ(game.text("come"), c.shown) << c.typed;
  }
}

TEST_F(SendMoney, SendsToTheFriendOfTheSlotAndConfirms) {
  ASSERT_EQ(game.http.sent().at(0).fields, (Form{{"code", "1234567"}, {"num", "2"}}));
  friend_answers("7654321");
  ASSERT_FALSE(game.type("amount", "1000"));
  game.frames(1, 0.1f);
  ASSERT_FALSE(game.tap("send_button"));
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 0) << "exactly the balance is allowed";
  // With the dollars the device held as it sent, which the server checks the amount against.
  EXPECT_EQ(game.http.sent().back().fields,
            (Form{{"code", "7654321"}, {"dollars", "100"}, {"balance", "100"}}));
  game.http.reply("/Send_money.php", "anything");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("status"), "Transaction has been complited");
}

TEST_F(SendMoney, RefusesMoreThanTheBalanceAndNegativeAmounts) {
  // 1010 becomes 101 dollars, one more than the balance; -10 becomes -1.
  for (const char* typed : {"1010", "-10"}) {
    // The first refusal leaves screen 41 open. Reopening 40 also sends the new lookup that
    // friend_answers replies to.
    if (game.runtime().current_index() != 40) {
      ASSERT_FALSE(game.open(40));
    }
    friend_answers("7654321");
    ASSERT_FALSE(game.type("amount", typed));
    game.frames(1, 0.1f);
    ASSERT_FALSE(game.tap("send_button"));
    EXPECT_EQ(game.runtime().current_index(), 41) << typed;
    EXPECT_EQ(game.store().ReadInt("balancedollars"), 100);
  }
  for (const auto& s : game.http.sent()) EXPECT_NE(s.path, "/Send_money.php");
}

TEST_F(SendMoney, RefusedTransferGivesTheDollarsBackButALostOneDoesNot) {
  friend_answers("7654321");
  // 300 typed is 30 dollars, so two taps take 100 to 40. The 403 returns one 30, giving 70; the
  // lost connection returns nothing.
  ASSERT_FALSE(game.type("amount", "300"));
  game.frames(1, 0.1f);
  ASSERT_FALSE(game.tap("send_button"));
  ASSERT_FALSE(game.tap("send_button"));
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 40) << "two taps deduct twice";
  game.http.reply("/Send_money.php", "not friends", 403);
  game.http.fail("/Send_money.php", "Connection reset");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 70);
  EXPECT_EQ(game.text("status"), "");
  EXPECT_TRUE(game.log.has("Произошла ошибка: 403 Forbidden"));
  EXPECT_TRUE(game.log.has("Произошла ошибка: Connection reset"));
}

// Dollars that came in while a refused transfer was on its way stay: the refund saturates at the
// 32-bit top instead of wrapping to a negative balance.
TEST_F(SendMoney, ARefundNeverWrapsTheBalance) {
  friend_answers("7654321");
  ASSERT_FALSE(game.type("amount", "500"));
  game.frames(1, 0.1f);
  ASSERT_FALSE(game.tap("send_button"));
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 50);
  game.store().WriteInt("balancedollars", 2147483640);
  game.http.reply("/Send_money.php", "amount over balance", 409);
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 2147483647);
}

// The dollars that leave show at the tap; those a refusal gives back show when it arrives.
TEST_F(SendMoney, TheDollarsSentAndGivenBackShow) {
  friend_answers("7654321");
  ASSERT_FALSE(game.type("amount", "400"));
  game.frames(1, 0.1f);
  ASSERT_FALSE(game.tap("send_button"));
  EXPECT_TRUE(game.object("delta")->shown());
  EXPECT_EQ(game.text("delta"), "-40 $");
  // The 1.3 seconds let the "-40 $" disappear before the refusal is queued, so the line shown
  // afterwards can only come from the refund.
  game.frames(13, 0.1f);
  EXPECT_FALSE(game.object("delta")->shown());
  game.http.reply("/Send_money.php", "no such friend", 404);
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 100);
  EXPECT_TRUE(game.object("delta")->shown());
  EXPECT_EQ(game.text("delta"), "+40 $");
}

// While the lookup has not named the friend, a tap on send takes nothing and sends nothing: an
// unanswered lookup, "false", a reply that is no number, a failed lookup.
TEST_F(SendMoney, NoFriendCodeNoTransfer) {
  struct Case {
    const char* what;
    const char* reply;  // nullptr: the lookup stays unanswered
    int status;
  };
  // Each case on a new opening but the first, which takes the fixture's; every earlier lookup has
  // its outcome by then, so each reply reaches the case's own lookup.
  bool first = true;
  // The unanswered case comes last, since its open lookup would otherwise take the next case's
  // reply. "7654321x" begins with a valid code, so a parser that stopped at the first bad
  // character would fail here.
  for (const Case& c : {Case{"empty slot", "false", 200}, Case{"not a number", "7654321x", 200},
                        Case{"failed", "", 503}, Case{"unanswered", nullptr, 0}}) {
    if (!first) {
      ASSERT_FALSE(game.open(40));
    }
    first = false;
    if (c.reply) game.http.reply("/friends_list.php", c.reply, c.status);
    game.frames(1, 0.1f);
    // 10 dollars are well within the balance, so only the missing friend code can stop the
    // transfer.
    ASSERT_FALSE(game.type("amount", "100"));
    game.frames(1, 0.1f);
    ASSERT_FALSE(game.tap("send_button"));
    game.frames(1, 0.1f);
    EXPECT_EQ(game.store().ReadInt("balancedollars"), 100) << c.what;
    // Staying on 40 separates this silent stop from the refusal that opens scene 41.
    EXPECT_EQ(game.runtime().current_index(), 40) << c.what;
    for (const auto& s : game.http.sent()) EXPECT_NE(s.path, "/Send_money.php") << c.what;
  }
}

}  // namespace
}  // namespace homerig
