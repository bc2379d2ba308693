// The notice of what friends did (src/social/friends_notice.cpp): declines, requests waiting and
// competitions started, each told once.
#include "social_fixture.h"
#include "wire/social_lists.h"

namespace homerig {
namespace {

constexpr const char* kScreen = R"({"index": 4, "name": "home", "objects": [
    {"id": "notice", "kind": "panel", "visible": false, "children": [
      {"id": "notice_text", "kind": "text"},
      {"id": "notice_ok", "kind": "button", "on_tap": "friends_notice.Close"}]}],
  "components": [{"id": "friends_notice", "type": "Friends_Notice", "fields": {
    "Text": "notice_text", "Panel": "notice", "period": 30, "Requests": 1,
    "Competitions": 1}}]})";

std::string competition(std::int32_t id, std::int32_t from, const char* name) {
  return encode_competition(CompetitionNote{id, 1, 3 * 86400, 1, "0", 2, from, name});
}

class FriendsNotice : public SocialTest {
 protected:
  void SetUp() override {
    load(kScreen);
    open(4);
  }
  // Answers one round: the declines, the requests waiting, the competition.
  void round(const std::vector<RequestNote>& declines, const std::vector<RequestNote>& waiting,
             const std::string& running) {
    answer("/Friend_Declines.php", encode_requests(declines));
    answer("/Friend_Requests.php", encode_requests(waiting));
    answer("/Competition.php", running);
  }
};

TEST_F(FriendsNotice, EachThingIsToldOnceHoweverOftenTheScreenOpens) {
  EXPECT_EQ(paths(), std::vector<std::string>{"/Friend_Declines.php"});
  EXPECT_EQ(sent("/Friend_Declines.php"), (std::vector<Form>{{{"code", "1234567"}}}));
  round({{2222222, "Bob"}}, {{1111111, "Alice"}, {4444444, ""}}, competition(7, 3333333, "Carol"));
  EXPECT_TRUE(shown("notice"));
  EXPECT_EQ(text("notice_text"),
            "Bob declined your friend request\n"
            "Alice asks to be your friend\n"
            "Player 4444444 asks to be your friend\n"
            "Carol started a competition with you on bitcoin mined. It ends in 3 d 0 h.");
  EXPECT_EQ(stored("noticed_requests"), "1111111,4444444");
  EXPECT_EQ(game.store().ReadInt("noticed_competition"), 7);
  ASSERT_FALSE(game.tap("notice_ok"));
  EXPECT_FALSE(shown("notice"));

  // Opened again with the same things waiting: nothing new to tell.
  open(4);
  round({}, {{1111111, "Alice"}, {4444444, ""}}, competition(7, 3333333, "Carol"));
  EXPECT_FALSE(shown("notice"));

  // Alice's request was answered; when she asks again, she is told of again.
  open(4);
  round({}, {{4444444, ""}}, competition(7, 3333333, "Carol"));
  EXPECT_FALSE(shown("notice"));
  EXPECT_EQ(stored("noticed_requests"), "4444444");
  open(4);
  round({}, {{4444444, ""}, {1111111, "Alice"}}, "");
  EXPECT_EQ(text("notice_text"), "Alice asks to be your friend");
  EXPECT_EQ(game.store().ReadInt("noticed_competition"), 7) << "none running changes nothing";
}

// The player's own competition is recorded without a word; the next one a friend starts is told.
TEST_F(FriendsNotice, ACompetitionThePlayerStartedIsNotTold) {
  round({}, {}, competition(8, 1234567, "Me"));
  EXPECT_FALSE(shown("notice"));
  EXPECT_EQ(game.store().ReadInt("noticed_competition"), 8);
  game.frames(30, 1.0f);  // the next round, on the period
  round({}, {}, competition(9, 3333333, "Carol"));
  EXPECT_TRUE(shown("notice"));
  EXPECT_EQ(game.store().ReadInt("noticed_competition"), 9);
}

// A part that fails or does not read tells nothing and keeps nothing; the others go on.
TEST_F(FriendsNotice, APartThatFailsTellsNothingAndTheRestGoesOn) {
  fail("/Friend_Declines.php", "Connection refused");
  answer("/Friend_Requests.php", "code=1");  // cut short
  answer("/Competition.php", competition(5, 3333333, "Carol"));
  EXPECT_EQ(text("notice_text"),
            "Carol started a competition with you on bitcoin mined. It ends in 3 d 0 h.");
  EXPECT_EQ(stored("noticed_requests"), "");
  EXPECT_TRUE(game.log.has("Произошла ошибка: Connection refused"));
  EXPECT_TRUE(game.log.has("Unreadable reply from /Friend_Requests.php: code=1"));
  // While a round waits for an answer, the period starts none over it.
  game.frames(30, 1.0f);
  game.frames(30, 1.0f);
  EXPECT_EQ(sent("/Friend_Declines.php").size(), 2u);
}

}  // namespace
}  // namespace homerig
