// The receipt of transfers: listed until acknowledged, acknowledged by number, numbered per
// receiver by the clock. What the game does with the list is tested in tests/social and
// tests/online.
#include "server_fixture.h"
#include "wire/social_lists.h"

namespace homerig {
namespace {

class TransferReceipt : public ServerTest {
 protected:
  void SetUp() override {
    make_player(1111111, "a", "Alice");
    make_player(2222222, "b", "Bob");
    make_player(3333333, "c");  // no name
    admin({"friend", "add", "1111111", "2222222"});
    admin({"friend", "add", "3333333", "2222222"});
    ok("/Get_Money_Bit.php", "code=1111111&balance=5000&bitcoin=1", "a");
    ok("/Get_Money_Bit.php", "code=3333333&balance=5000&bitcoin=1", "c");
  }
  void send(const std::string& install, int dollars) {
    ASSERT_EQ(ok("/Send_money.php", "code=2222222&dollars=" + std::to_string(dollars), install),
              "1");
  }
  // The k-th number given in the fixture's second (now_), from 1.
  std::int64_t nth(int k) const { return now_ * kTransferNumbersPerSecond + k - 1; }
  // Numbers and amounts of what Bob has waiting.
  std::vector<std::pair<std::int64_t, int>> waiting() {
    const auto notes = decode_transfers(ok("/Transfers_Waiting.php", "code=2222222", "b"));
    EXPECT_TRUE(notes.has_value());
    std::vector<std::pair<std::int64_t, int>> out;
    for (const auto& n : notes.value_or(std::vector<TransferNote>{}))
      out.emplace_back(n.id, n.dollars);
    return out;
  }
  std::string received(std::int64_t up_to) {
    return ok("/Transfers_Received.php", "code=2222222&id=" + std::to_string(up_to), "b");
  }
  using Rows = std::vector<std::pair<std::int64_t, int>>;
};

TEST_P(TransferReceipt, WaitingUntilAcknowledgedThenGoneForGood) {
  send("a", 100);
  send("c", 20);
  EXPECT_EQ(waiting(), (Rows{{nth(1), 100}, {nth(2), 20}}));
  // The list changes nothing: a reply lost on its way is answered again.
  EXPECT_EQ(waiting(), (Rows{{nth(1), 100}, {nth(2), 20}}));
  EXPECT_EQ(received(nth(1)), "1");
  EXPECT_EQ(waiting(), (Rows{{nth(2), 20}}));
  // An acknowledgement that comes twice (or late, after a newer one) marks nothing more.
  EXPECT_EQ(received(nth(1)), "0");
  send("a", 7);
  EXPECT_EQ(received(nth(3)), "2");
  EXPECT_EQ(waiting(), Rows{});
  // Numbers go on after a receipt, so a new transfer is above everything the game recorded; a
  // second later they start from the clock's.
  send("a", 8);
  const std::int64_t fourth = nth(4);
  EXPECT_EQ(waiting(), (Rows{{fourth, 8}}));
  now_ += 1;
  send("a", 9);
  EXPECT_EQ(waiting(), (Rows{{fourth, 8}, {nth(1), 9}}));
}

TEST_P(TransferReceipt, SendersNameComesWithEachTransferAndAnUnnamedOneIsEmpty) {
  send("c", 5);
  send("a", 6);
  const auto notes = decode_transfers(ok("/Transfers_Waiting.php", "code=2222222", "b"));
  ASSERT_TRUE(notes);
  ASSERT_EQ(notes->size(), 2u);
  EXPECT_EQ((*notes)[0].from, 3333333);
  EXPECT_EQ((*notes)[0].name, "");
  EXPECT_EQ((*notes)[1].from, 1111111);
  EXPECT_EQ((*notes)[1].name, "Alice");
}

TEST_P(TransferReceipt, NumbersArePerReceiver) {
  admin({"friend", "add", "1111111", "3333333"});
  send("a", 1);
  ASSERT_EQ(ok("/Send_money.php", "code=3333333&dollars=2", "a"), "1");
  send("a", 3);
  EXPECT_EQ(waiting(), (Rows{{nth(1), 1}, {nth(2), 3}}));
  const auto carol = decode_transfers(ok("/Transfers_Waiting.php", "code=3333333", "c"));
  ASSERT_TRUE(carol);
  ASSERT_EQ(carol->size(), 1u);
  EXPECT_EQ((*carol)[0].id, nth(1));
  // Bob's acknowledgement leaves Carol's transfer of the same number waiting.
  received(nth(2));
  EXPECT_EQ(decode_transfers(ok("/Transfers_Waiting.php", "code=3333333", "c"))->size(), 1u);
}

TEST_P(TransferReceipt, AReplyListsTheOldestTenAndTheRestFollow) {
  for (int k = 1; k <= 12; ++k) send("a", k);
  Rows first;
  for (int k = 1; k <= 10; ++k) first.emplace_back(nth(k), k);
  EXPECT_EQ(waiting(), first);
  received(nth(10));
  EXPECT_EQ(waiting(), (Rows{{nth(11), 11}, {nth(12), 12}}));
}

TEST_P(TransferReceipt, OnlyTheReceiversInstallListsOrAcknowledges) {
  send("a", 100);
  struct Case {
    const char* path;
    const char* body;
    const char* install;
    int status;
  };
  for (const Case& k : {
           Case{"/Transfers_Waiting.php", "code=2222222", "a", 403},
           Case{"/Transfers_Waiting.php", "code=2222222", "", 403},
           Case{"/Transfers_Waiting.php", "code=9999999", "b", 404},
           Case{"/Transfers_Waiting.php", "code=x", "b", 400},
           Case{"/Transfers_Received.php", "code=2222222&id=1", "a", 403},
           Case{"/Transfers_Received.php", "code=2222222", "b", 400},
           Case{"/Transfers_Received.php", "code=2222222&id=-1", "b", 400},
           Case{"/Transfers_Received.php", "code=2222222&id=one", "b", 400},
       }) {
    EXPECT_EQ(post(k.path, k.body, k.install).status, k.status) << k.path << " " << k.body;
  }
  EXPECT_EQ(waiting(), (Rows{{nth(1), 100}}));
}

HOMERIG_HANDLER_BACKENDS(TransferReceipt);

}  // namespace
}  // namespace homerig
