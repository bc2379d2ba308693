#include "server_fixture.h"
#include "wire/social_lists.h"

namespace homerig {
namespace {

class SocialTest : public ServerTest {
 protected:
  void SetUp() override {
    make_player(1111111, "a", "Alice");
    make_player(2222222, "b", "Bob");
    make_player(3333333, "c", "Carol");
    admin({"friend", "add", "1111111", "2222222"});
    admin({"friend", "add", "1111111", "3333333"});
    ok("/Get_Money_Bit.php", "code=1111111&balance=500&bitcoin=1", "a");
    ok("/Get_Money_Bit.php", "code=2222222&balance=40&bitcoin=1", "b");
  }
  // The transfers waiting for a player, as the receipt endpoint lists them.
  std::vector<TransferNote> waiting(int code, const std::string& install) {
    const auto notes =
        decode_transfers(ok("/Transfers_Waiting.php", "code=" + std::to_string(code), install));
    EXPECT_TRUE(notes.has_value());
    return notes.value_or(std::vector<TransferNote>{});
  }
  std::int64_t waiting_dollars(int code, const std::string& install) {
    std::int64_t sum = 0;
    for (const auto& n : waiting(code, install)) sum += n.dollars;
    return sum;
  }
};

TEST_P(SocialTest, FriendSlotsInOrderThenFalse) {
  EXPECT_EQ(ok("/friends_list.php", "code=1111111&num=0", "a"), "2222222");
  EXPECT_EQ(ok("/friends_list.php", "code=1111111&num=1", "a"), "3333333");
  EXPECT_EQ(ok("/friends_list.php", "code=1111111&num=2", "a"), "false");
  EXPECT_EQ(ok("/friends_list.php", "code=2222222&num=0", "b"), "1111111");
  EXPECT_EQ(ok("/Name.php", "code=2222222", "a"), "Bob");
}

TEST_P(SocialTest, DeleteRemovesBothWaysAndOnlyForTheOwner) {
  EXPECT_EQ(post("/Delete_Friend.php", "code=1111111&code_player=2222222", "c").status, 403);
  EXPECT_EQ(ok("/friends_list.php", "code=2222222&num=0", "b"), "1111111");
  EXPECT_EQ(ok("/Delete_Friend.php", "code=1111111&code_player=2222222", "a"), "1");
  EXPECT_EQ(ok("/friends_list.php", "code=1111111&num=0", "a"), "3333333");
  EXPECT_EQ(ok("/friends_list.php", "code=2222222&num=0", "b"), "false");
}

// The dollar download answers the mirror as uploaded: a transfer waits for the receipt, so it can
// never be counted both there and in the receipt.
TEST_P(SocialTest, TransferDebitsTheSenderAndWaitsOutsideTheReceiversMirror) {
  EXPECT_EQ(ok("/Send_money.php", "code=2222222&dollars=100", "a"), "1");
  EXPECT_EQ(mirror(1111111, "balancedollars"), "400");  // debited with the transfer
  EXPECT_EQ(ok("/Dollars.php", "code=2222222&check=3", "b"), "40");
  EXPECT_EQ(mirror(2222222, "balancedollars"), "40");
  const auto notes = waiting(2222222, "b");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].id, now_ * kTransferNumbersPerSecond);
  EXPECT_EQ(notes[0].from, 1111111);
  EXPECT_EQ(notes[0].name, "Alice");
  EXPECT_EQ(notes[0].dollars, 100);
}

TEST_P(SocialTest, TransfersPendingFromSeveralSendersAddUp) {
  ok("/Get_Money_Bit.php", "code=3333333&balance=50&bitcoin=1", "c");
  admin({"friend", "add", "2222222", "3333333"});
  ok("/Send_money.php", "code=2222222&dollars=10", "a");
  ok("/Send_money.php", "code=2222222&dollars=20", "c");
  const auto notes = waiting(2222222, "b");
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].id, now_ * kTransferNumbersPerSecond);
  EXPECT_EQ(notes[0].name, "Alice");
  EXPECT_EQ(notes[1].id, now_ * kTransferNumbersPerSecond + 1);
  EXPECT_EQ(notes[1].name, "Carol");
  EXPECT_EQ(waiting_dollars(2222222, "b"), 30);
}

// The game holds dollars in 32 bits: a transfer the receiver could not hold, with its mirrored
// dollars and what already waits for it, is refused at send time and debits nothing, so no dollar
// goes to no one.
TEST_P(SocialTest, ATransferTheReceiverCannotHoldIsRefusedAtOnce) {
  ok("/Get_Money_Bit.php", "code=1111111&balance=10000&bitcoin=1", "a");
  ok("/Get_Money_Bit.php", "code=2222222&balance=2147483600&bitcoin=1", "b");
  ok("/Send_money.php", "code=2222222&dollars=40", "a");
  EXPECT_EQ(post("/Send_money.php", "code=2222222&dollars=5960", "a").status, 409);
  EXPECT_EQ(post("/Send_money.php", "code=2222222&dollars=8", "a").status, 409);  // 40 waits
  ok("/Send_money.php", "code=2222222&dollars=7", "a");                           // exactly fits
  EXPECT_EQ(mirror(1111111, "balancedollars"), "9953");
  EXPECT_EQ(waiting_dollars(2222222, "b"), 47);
  // Once the receiver has spent on the device, it has room again.
  ok("/Get_Money_Bit.php", "code=2222222&balance=1000&bitcoin=1", "b");
  ok("/Send_money.php", "code=2222222&dollars=5960", "a");
  EXPECT_EQ(waiting_dollars(2222222, "b"), 6007);
  // What it received is in its own dollars now, no longer waiting: room for as much again, and
  // not a dollar more.
  ok("/Get_Money_Bit.php", "code=2222222&balance=2147483600&bitcoin=1", "b");
  EXPECT_EQ(post("/Send_money.php", "code=2222222&dollars=40", "a").status, 409);
  ok("/Transfers_Received.php",
     "code=2222222&id=" + std::to_string(now_ * kTransferNumbersPerSecond + 2), "b");
  EXPECT_EQ(post("/Send_money.php", "code=2222222&dollars=48", "a").status, 409);
  EXPECT_EQ(ok("/Send_money.php", "code=2222222&dollars=47", "a"), "1");
}

TEST_P(SocialTest, RefusedTransfersChangeNothing) {
  struct Case {
    const char* body;
    const char* install;
    int status;
  };
  for (const Case& k : {
           Case{"code=2222222&dollars=501", "a", 409},  // over the sender's balance
           Case{"code=2222222&dollars=-5", "a", 400},   // negative
           Case{"code=2222222&dollars=ten", "a", 400},
           Case{"code=3333333&dollars=10", "b", 403},  // Bob and Carol are not friends
           Case{"code=1111111&dollars=10", "a", 403},  // to oneself
           Case{"code=9999999&dollars=10", "a", 404},
           Case{"code=2222222&dollars=10", "nobody", 403},  // unknown install
           Case{"code=2222222&dollars=10", "", 403},
       }) {
    EXPECT_EQ(post("/Send_money.php", k.body, k.install).status, k.status) << k.body;
  }
  EXPECT_EQ(mirror(1111111, "balancedollars"), "500");
  EXPECT_EQ(waiting_dollars(2222222, "b"), 0);
  EXPECT_EQ(waiting_dollars(3333333, "c"), 0);
}

// The device may say what it held when it sent: the check is against that, not against a mirror
// its last upload has not reached yet, and the mirror then holds what the device holds.
TEST_P(SocialTest, TheBalanceTheDeviceSendsDecidesOverTheMirror) {
  ok("/Get_Money_Bit.php", "code=1111111&balance=5&bitcoin=1", "a");  // the mirror lags behind
  EXPECT_EQ(post("/Send_money.php", "code=2222222&dollars=40", "a").status, 409);
  EXPECT_EQ(ok("/Send_money.php", "code=2222222&dollars=40&balance=300", "a"), "1");
  EXPECT_EQ(mirror(1111111, "balancedollars"), "260");
  EXPECT_EQ(waiting_dollars(2222222, "b"), 40);
  struct Case {
    const char* body;
    int status;
  };
  for (const Case& k : {Case{"code=2222222&dollars=40&balance=39", 409},  // the device's own
                        Case{"code=2222222&dollars=40&balance=", 400},
                        Case{"code=2222222&dollars=40&balance=lots", 400},
                        Case{"code=2222222&dollars=40&balance=-100", 409}}) {
    EXPECT_EQ(post("/Send_money.php", k.body, "a").status, k.status) << k.body;
  }
  EXPECT_EQ(mirror(1111111, "balancedollars"), "260");
  EXPECT_EQ(waiting_dollars(2222222, "b"), 40);
}

TEST_P(SocialTest, ExactBalanceAndZeroAreAllowed) {
  EXPECT_EQ(ok("/Send_money.php", "code=2222222&dollars=0", "a"), "1");
  EXPECT_EQ(ok("/Send_money.php", "code=2222222&dollars=500", "a"), "1");
  EXPECT_EQ(mirror(1111111, "balancedollars"), "0");
  EXPECT_EQ(post("/Send_money.php", "code=2222222&dollars=1", "a").status, 409);
  // A transfer of nothing is answered and leaves nothing waiting.
  const auto notes = waiting(2222222, "b");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].dollars, 500);
}

TEST_P(SocialTest, CompanyNameIsRegisteredOnceAndAnsweredTaken) {
  EXPECT_EQ(ok("/Leaderboard/Leaderboard.php", "name=Rigs Inc", ""), "False");
  EXPECT_EQ(ok("/Get_House_balance.php", "code=1111111&logo=2&company_name=Rigs Inc", "a"), "1");
  EXPECT_EQ(ok("/Leaderboard/Leaderboard.php", "name=Rigs Inc", ""), "True");
  EXPECT_EQ(post("/Get_House_balance.php", "code=2222222&logo=1&company_name=Rigs Inc", "b").status,
            409);
  EXPECT_EQ(player(1111111)->logo, 2);
  EXPECT_EQ(player(2222222)->company, "");
}

HOMERIG_HANDLER_BACKENDS(SocialTest);

}  // namespace
}  // namespace homerig
