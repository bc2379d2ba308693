// The receipt of transfers (src/social/friends_get_money.cpp): each transfer number adds its
// dollars once, whatever becomes of the replies and the acknowledgements.
#include "social_fixture.h"
#include "wire/social_lists.h"

namespace homerig {
namespace {

constexpr const char* kGetMoneyScreens = R"({"screens": [
  {"index": 70, "name": "home", "objects": [
     {"id": "notice", "kind": "panel", "visible": false, "children": [
       {"id": "arrived", "kind": "text"},
       {"id": "ok", "kind": "button", "on_tap": "receipt.Close"}]}],
   "components": [{"id": "receipt", "type": "Friends_Get_Money",
                   "fields": {"Text": "arrived", "Panel": "notice"}}]},
  {"index": 71, "name": "friends",
   "components": [{"id": "receipt", "type": "Friends_Get_Money", "fields": {"period": 10}}]},
  {"index": 72, "name": "elsewhere"}]})";

class Receipt : public SocialTest {
 protected:
  void SetUp() override {
    load(kGetMoneyScreens);
    game.store().WriteInt("balancedollars", 30);
  }
  static std::string list(std::vector<TransferNote> notes) { return encode_transfers(notes); }
  std::int32_t dollars() { return game.store().ReadInt("balancedollars"); }
  std::int64_t recorded() {
    const std::string& mark = game.store().ReadString("transfer_mark");
    return mark.empty() ? 0 : std::stoll(mark);
  }
  // The acknowledgements sent so far, by the number each carried.
  std::vector<std::string> acks() const {
    std::vector<std::string> out;
    for (const Form& f : sent("/Transfers_Received.php")) {
      EXPECT_EQ(f.size(), 2u);
      EXPECT_EQ(f[0], (FormField{"code", "1234567"}));
      out.push_back(f[1].value);
    }
    return out;
  }
  using Acks = std::vector<std::string>;
};

TEST_F(Receipt, AddsRecordsAndShowsInOneFrameThenAcknowledgesASecondLater) {
  open(70);
  EXPECT_EQ(sent("/Transfers_Waiting.php"), (std::vector<Form>{{{"code", "1234567"}}}));
  answer("/Transfers_Waiting.php", list({{1, 1111111, "Alice", 100}, {2, 2222222, "", 5}}));
  EXPECT_EQ(dollars(), 135);
  EXPECT_EQ(recorded(), 2);
  EXPECT_TRUE(shown("notice"));
  EXPECT_EQ(text("arrived"), "Alice sent you 100 $\nPlayer 2222222 sent you 5 $");
  game.frames(1, 0.9f);
  EXPECT_EQ(acks(), Acks{}) << "not before the frame is on disk";
  game.frames(1, 0.2f);
  EXPECT_EQ(acks(), Acks{"2"});
  answer("/Transfers_Received.php", "2");
  ASSERT_FALSE(game.tap("ok"));
  EXPECT_FALSE(shown("notice"));
}

TEST_F(Receipt, ALostAcknowledgementListsTheSameAgainAndNothingIsAddedTwice) {
  open(70);
  answer("/Transfers_Waiting.php", list({{1, 1111111, "Alice", 100}}));
  game.frames(1, 1.0f);
  fail("/Transfers_Received.php", "Connection reset");
  EXPECT_TRUE(game.log.has("Произошла ошибка: Connection reset"));
  // The next opening gets number 1 again, with a new one beside it.
  open(70);
  answer("/Transfers_Waiting.php", list({{1, 1111111, "Alice", 100}, {2, 1111111, "Alice", 7}}));
  EXPECT_EQ(dollars(), 137);
  EXPECT_EQ(recorded(), 2);
  EXPECT_EQ(text("arrived"), "Alice sent you 7 $");
  // Only number 1 again, already added: nothing shows, but it is acknowledged.
  open(70);
  answer("/Transfers_Waiting.php", list({{1, 1111111, "Alice", 100}}));
  EXPECT_EQ(dollars(), 137);
  EXPECT_FALSE(shown("notice"));
  game.frames(1, 1.0f);
  EXPECT_EQ(acks(), (Acks{"1", "2"})) << "the second opening closed before its acknowledgement";
  EXPECT_EQ(sent("/Transfers_Received.php").size(), 2u);
}

TEST_F(Receipt, AGameClosedBeforeItsAcknowledgementAddsNothingOnItsReturn) {
  open(70);
  answer("/Transfers_Waiting.php", list({{4, 1111111, "Alice", 100}}));
  EXPECT_EQ(dollars(), 130);
  game.restart();
  open(70);
  answer("/Transfers_Waiting.php", list({{4, 1111111, "Alice", 100}}));
  EXPECT_EQ(dollars(), 130);
  EXPECT_EQ(recorded(), 4);
  game.frames(1, 1.0f);
  EXPECT_EQ(acks(), Acks{"4"});
}

TEST_F(Receipt, AReplyThatDoesNotReadWhollyAddsNothing) {
  for (const char* reply : {"id=1&from=1111111&name=Alice", "100", "false"}) {
    open(70);
    answer("/Transfers_Waiting.php", reply);
    EXPECT_EQ(dollars(), 30) << reply;
    EXPECT_EQ(recorded(), 0) << reply;
    EXPECT_TRUE(
        game.log.has(std::string("Unreadable reply from /Transfers_Waiting.php: ") + reply));
  }
  open(70);
  answer("/Transfers_Waiting.php", "", 404);
  EXPECT_TRUE(game.log.has("Произошла ошибка: 404 Not Found"));
  // Nothing waiting: nothing to acknowledge.
  open(70);
  answer("/Transfers_Waiting.php", "");
  game.frames(2, 1.0f);
  EXPECT_EQ(acks(), Acks{});
}

// Numbers from the server's clock are past 32 bits; a profile of a game that kept the mark as an
// integer, while numbers were counts, goes on from it and adds none of what it had.
TEST_F(Receipt, ClockNumbersPastThirtyTwoBitsAndAnOlderProfilesMark) {
  game.store().WriteInt("transfer_received", 5);
  open(70);
  answer("/Transfers_Waiting.php",
         list({{4, 1111111, "Alice", 100}, {5, 1111111, "Alice", 100}, {6, 1111111, "Alice", 1}}));
  EXPECT_EQ(dollars(), 31);
  EXPECT_EQ(recorded(), 6);
  game.frames(1, 1.1f);
  EXPECT_EQ(acks(), Acks{"6"});
  constexpr std::int64_t kLater = 1'770'000'000'000'000;
  open(70);
  answer("/Transfers_Waiting.php",
         list({{kLater, 1111111, "Alice", 9}, {kLater + 1, 2222222, "", 10}}));
  EXPECT_EQ(dollars(), 50);
  EXPECT_EQ(recorded(), kLater + 1);
  game.frames(1, 1.1f);
  EXPECT_EQ(acks(), (Acks{"6", "1770000000000001"}));
  // What a server restored from a backup lists again (below the mark) is not added twice; what it
  // numbered since (above it) is.
  open(70);
  answer("/Transfers_Waiting.php",
         list({{kLater, 1111111, "Alice", 9}, {kLater + 500, 1111111, "Alice", 3}}));
  EXPECT_EQ(dollars(), 53);
  EXPECT_EQ(text("arrived"), "Alice sent you 3 $");
}

// The game counts dollars in 32 bits: transfers are taken lowest number first while they fit; the
// first that does not stays waiting (unacknowledged), with every later one, and no dollar is lost.
TEST_F(Receipt, OnlyTheTransfersThatFitAreTakenAndTheRestWait) {
  game.store().WriteInt("balancedollars", 2'147'483'000);
  open(70);
  answer(
      "/Transfers_Waiting.php",
      list({{2, 1111111, "Alice", 1000}, {1, 1111111, "Alice", 600}, {3, 1111111, "Alice", 40}}));
  EXPECT_EQ(dollars(), 2'147'483'600);
  EXPECT_EQ(recorded(), 1) << "number 2 does not fit, so 3 waits behind it";
  game.frames(1, 1.1f);
  EXPECT_EQ(acks(), Acks{"1"});
}

TEST_F(Receipt, WithAPeriodItLooksAgainWhileTheScreenStaysOpen) {
  open(71);
  answer("/Transfers_Waiting.php", "");
  game.frames(9, 1.0f);
  EXPECT_EQ(sent("/Transfers_Waiting.php").size(), 1u);
  game.frames(1, 1.0f);
  EXPECT_EQ(sent("/Transfers_Waiting.php").size(), 2u);
  // Two checks answered with the same list before either acknowledged: added once.
  game.frames(10, 1.0f);
  answer("/Transfers_Waiting.php", list({{1, 1111111, "Alice", 100}}));
  answer("/Transfers_Waiting.php", list({{1, 1111111, "Alice", 100}}));
  EXPECT_EQ(dollars(), 130);
  // Leaving the screen drops the waiting acknowledgement with it.
  open(72);
  game.frames(2, 1.0f);
  EXPECT_EQ(acks(), Acks{});
}

}  // namespace
}  // namespace homerig
