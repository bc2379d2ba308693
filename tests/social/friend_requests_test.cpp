// Friend requests from the game's side (src/social/friend_requests.cpp).
#include "social_fixture.h"
#include "wire/social_lists.h"

namespace homerig {
namespace {

// Screen 50 holds the form and three request rows without a period, so its rows load again just
// when an answer calls for it. Screen 51 is the empty target of the field "scene". Screen 52 sets
// the friends list beside the requests, both with a period of 15. An on_tap value names a
// component's id and its method, and the fields name objects by id, so a renamed id has to change
// in both places. Each row's buttons are children of its panel and hide with it.
constexpr const char* kScreens = R"({"screens": [
  {"index": 50, "name": "friends", "objects": [
     {"id": "who", "kind": "input"}, {"id": "add", "kind": "button", "on_tap": "add.Send"},
     {"id": "add_status", "kind": "text"},
     {"id": "row1", "kind": "panel", "children": [{"id": "asker1", "kind": "text"},
       {"id": "yes1", "kind": "button", "on_tap": "incoming.Accept1"},
       {"id": "no1", "kind": "button", "on_tap": "incoming.Decline1"}]},
     {"id": "row2", "kind": "panel", "children": [{"id": "asker2", "kind": "text"},
       {"id": "yes2", "kind": "button", "on_tap": "incoming.Accept2"},
       {"id": "no2", "kind": "button", "on_tap": "incoming.Decline2"}]},
     {"id": "row3", "kind": "panel", "children": [{"id": "asker3", "kind": "text"},
       {"id": "yes3", "kind": "button", "on_tap": "incoming.Accept3"},
       {"id": "no3", "kind": "button", "on_tap": "incoming.Decline3"}]},
     {"id": "answer_status", "kind": "text"}],
   "components": [
     {"id": "add", "type": "Friends_Add", "fields": {"Field": "who", "Status": "add_status"}},
     {"id": "incoming", "type": "Friends_Incoming", "fields": {"Text1": "asker1",
       "Text2": "asker2", "Text3": "asker3", "Row1": "row1", "Row2": "row2", "Row3": "row3",
       "Status": "answer_status", "scene": 51}}]},
  {"index": 51, "name": "friends again"},
  {"index": 52, "name": "friends list", "objects": [
     {"id": "who", "kind": "input"}, {"id": "add", "kind": "button", "on_tap": "add.Send"},
     {"id": "add_status", "kind": "text"}, {"id": "friend1", "kind": "text"},
     {"id": "row1", "kind": "panel", "children": [{"id": "asker1", "kind": "text"}]}],
   "components": [
     {"id": "list", "type": "Friends_System", "fields": {"check_scene": 1, "Text1": "friend1",
       "period": 15}},
     {"id": "add", "type": "Friends_Add", "fields": {"Field": "who", "Status": "add_status"}},
     {"id": "incoming", "type": "Friends_Incoming", "fields": {"Text1": "asker1", "Row1": "row1",
       "period": 15}}]}]})";

class FriendRequests : public SocialTest {
 protected:
  // Opening screen 50 already sends the load of the waiting requests, so each test starts with one
  // /Friend_Requests.php request unanswered. The address for sending a request,
  // /Friend_Request.php, differs from it by one letter.
  void SetUp() override {
    load(kScreens);
    open(50);
  }
  std::string requests(std::vector<RequestNote> notes) { return encode_requests(notes); }
};

TEST_F(FriendRequests, ARequestGoesOutByTheTypedTextAndItsAnswerIsSaidInWords) {
  answer("/Friend_Requests.php", "");
  struct Case {
    const char* typed;
    const char* reply;
    const char* status;
  };
  // The order matters at the end: the case answered "sent" stays last, because the checks after
  // the loop tap again without typing and expect its name in the field and its sentence still on
  // the screen.
  for (const Case& c : {
           Case{"7654321", "accepted", "You and 7654321 are friends now"},
           Case{"Zed", "unknown", "No player is called Zed"},
           Case{"Me", "self", "That is you"},
           Case{"Bob", "already", "You and Bob are friends already"},
           Case{"Bob", "twice", "Your request to Bob is waiting already"},
           Case{"Bob", "full", "You have five friends already"},
           Case{"Bob", "friend_full", "Bob has five friends already"},
           Case{"Bob", "too_many", "Too many of your requests are waiting for answers"},
           Case{" Bob\t", "sent", "Request sent to Bob. Waiting for the answer"},
       }) {
    // type and tap give back an error, or nullopt when they succeed, so ASSERT_FALSE here means
    // that the input was accepted.
    ASSERT_FALSE(game.type("who", c.typed));
    ASSERT_FALSE(game.tap("add"));
    // The blanks typed around a name are not sent.
    const std::string name = c.typed[0] == ' ' ? "Bob" : c.typed;
    // Forms pile up over the rounds, so back() is the one this tap has just sent.
    EXPECT_EQ(sent("/Friend_Request.php").back(), (Form{{"code", "1234567"}, {"friend", name}}));
    answer("/Friend_Request.php", c.reply);
    EXPECT_EQ(text("add_status"), c.status) << c.reply;
  }
  // A word the server does not send is logged and shows nothing new; so is a lost request.
  ASSERT_FALSE(game.tap("add"));
  answer("/Friend_Request.php", "maybe");
  EXPECT_EQ(text("add_status"), "Request sent to Bob. Waiting for the answer");
  EXPECT_TRUE(game.log.has("Unreadable reply from /Friend_Request.php: maybe"));
  ASSERT_FALSE(game.tap("add"));
  fail("/Friend_Request.php", "Connection refused");
  // Unlike an unreadable word, a lost request does replace the sentence, so the player does not go
  // on reading that the request is waiting.
  EXPECT_EQ(text("add_status"), "Not sent: the server cannot be reached");
  EXPECT_TRUE(game.log.has("Произошла ошибка: Connection refused"));
}

TEST_F(FriendRequests, ALongNameIsSentWholeAndShortenedInTheSentence) {
  answer("/Friend_Requests.php", "");
  // The form carries all 64 letters, but the sentence keeps 19 of them and an ellipsis: 16
  // characters before the name, 19 + 1 for the name and 24 after it make 60.
  const std::string name(64, 'n');
  ASSERT_FALSE(game.type("who", name));
  ASSERT_FALSE(game.tap("add"));
  EXPECT_EQ(sent("/Friend_Request.php").back(), (Form{{"code", "1234567"}, {"friend", name}}));
  answer("/Friend_Request.php", "sent");
  // The sentence keeps its end: the name gives way, not "Waiting for the answer".
  EXPECT_EQ(text("add_status"),
            "Request sent to " + std::string(19, 'n') + "…. Waiting for the answer");
}

TEST_F(FriendRequests, NothingTypedNothingSent) {
  // Three blanks count as nothing typed, since blanks around a name are dropped before the check.
  // The hint takes the place of a request in both rounds, which the empty list of forms after the
  // loop confirms.
  for (const char* typed : {"", "   "}) {
    ASSERT_FALSE(game.type("who", typed));
    ASSERT_FALSE(game.tap("add"));
    EXPECT_EQ(text("add_status"), "Type a friend's name or code");
  }
  EXPECT_TRUE(sent("/Friend_Request.php").empty());
}

TEST_F(FriendRequests, WaitingRequestsFillTheRowsAndEmptyRowsHide) {
  // Comparing the whole list also proves that opening the screen asked once and not more.
  EXPECT_EQ(sent("/Friend_Requests.php"), (std::vector<Form>{{{"code", "1234567"}}}));
  // A request whose name is empty is shown by its code, so the second row reads "Player 4444444"
  // and does not stay blank.
  answer("/Friend_Requests.php", requests({{1111111, "Alice"}, {4444444, ""}}));
  EXPECT_EQ(text("asker1"), "Alice");
  EXPECT_EQ(text("asker2"), "Player 4444444");
  EXPECT_TRUE(shown("row1") && shown("row2"));
  EXPECT_FALSE(shown("row3"));
  EXPECT_NE(game.tap("yes3"), std::nullopt) << "a hidden row cannot be answered";
}

TEST_F(FriendRequests, AcceptOpensTheListAgainDeclineReloadsTheRows) {
  answer("/Friend_Requests.php", requests({{1111111, "Alice"}, {4444444, ""}}));
  ASSERT_FALSE(game.tap("no1"));
  EXPECT_EQ(sent("/Friend_Answer.php").back(),
            (Form{{"code", "1234567"}, {"friend", "1111111"}, {"accept", "0"}}));
  answer("/Friend_Answer.php", "declined");
  EXPECT_EQ(text("answer_status"), "You declined the request of Alice");
  // One load came from opening the screen and the second from the decline. The next answer belongs
  // to that second load and would have nothing to go to without it.
  ASSERT_EQ(sent("/Friend_Requests.php").size(), 2u);
  answer("/Friend_Requests.php", requests({{4444444, ""}}));
  // The rows are filled from the top again, so the request that stood in row 2 moves to row 1. The
  // tap on yes1 below therefore answers 4444444 and not 1111111.
  EXPECT_EQ(text("asker1"), "Player 4444444");
  EXPECT_FALSE(shown("row2"));

  ASSERT_FALSE(game.tap("yes1"));
  EXPECT_EQ(sent("/Friend_Answer.php").back(),
            (Form{{"code", "1234567"}, {"friend", "4444444"}, {"accept", "1"}}));
  answer("/Friend_Answer.php", "accepted");
  // Accepting leads to the screen in the field "scene", where declining stays on screen 50 and
  // loads the rows again.
  EXPECT_EQ(game.runtime().current_index(), 51);
}

class RequestsAndList : public SocialTest {
 protected:
  void SetUp() override {
    load(kScreens);
    open(52);
  }
  // Answers a whole list load: the given friends (code, name), then "false".
  void list(const std::vector<std::pair<std::string, std::string>>& friends) {
    // Requests go out one after another, so the answers must keep this order. One friend takes
    // five answers: the code, three name messages and the closing "false". An empty list takes
    // just the "false".
    for (const auto& [code, name] : friends) {
      answer("/friends_list.php", code);
      for (int k = 0; k < 3; ++k) answer("/Name.php", name);
    }
    answer("/friends_list.php", "false");
  }
  std::string requests(std::vector<RequestNote> notes) { return encode_requests(notes); }
};

// Alice asked first; the player adds her back: the server makes them friends, and the list and
// the requests load again at once, so Alice is a friend on the screen and no longer asks.
TEST_F(RequestsAndList, AFriendshipMadeHereLoadsTheListAndTheRequestsAgainAtOnce) {
  list({});
  answer("/Friend_Requests.php", requests({{1111111, "Alice"}}));
  EXPECT_TRUE(shown("row1"));
  ASSERT_FALSE(game.type("who", "Alice"));
  ASSERT_FALSE(game.tap("add"));
  answer("/Friend_Request.php", "accepted");
  EXPECT_EQ(text("add_status"), "You and Alice are friends now");
  // The frame lasts no time at all, so the second loads come from the new friendship and not from
  // the period of 15.
  game.frames(1, 0.0f);
  EXPECT_EQ(sent("/friends_list.php").size(), 2u);
  EXPECT_EQ(sent("/Friend_Requests.php").size(), 2u);
  list({{"1111111", "Alice"}});
  answer("/Friend_Requests.php", "");
  EXPECT_EQ(text("friend1"), "Alice");
  EXPECT_FALSE(shown("row1"));
  EXPECT_EQ(game.store().ReadInt("friends_changed"), 1);
}

// The other player's answer shows while the screen stays open: both load again every period,
// each once the load before has ended.
TEST_F(RequestsAndList, TheListAndTheRequestsLoadAgainWhileTheScreenStaysOpen) {
  game.frames(20, 1.0f);  // nothing answered: no second load over the first
  EXPECT_EQ(sent("/friends_list.php").size(), 1u);
  EXPECT_EQ(sent("/Friend_Requests.php").size(), 1u);
  list({});
  answer("/Friend_Requests.php", requests({{1111111, "Alice"}}));
  EXPECT_EQ(text("friend1"), "");
  // The 20 seconds before were past the period but sent nothing, as both loads were still open.
  // With these ten the total is 30, two periods, yet one more request goes out for each, because
  // the new load is unanswered in its turn.
  game.frames(10, 1.0f);
  EXPECT_EQ(sent("/friends_list.php").size(), 2u);
  EXPECT_EQ(sent("/Friend_Requests.php").size(), 2u);
  list({{"1111111", "Alice"}});
  answer("/Friend_Requests.php", "");
  EXPECT_EQ(text("friend1"), "Alice");
  EXPECT_FALSE(shown("row1"));
}

TEST_F(FriendRequests, AFullSideIsSaidAndTheRowsReload) {
  answer("/Friend_Requests.php", requests({{1111111, "Alice"}}));
  // Neither reply uses up the request, so the list given after each round still has Alice in row
  // 1. The second round needs that row in order to tap yes1 again.
  for (const auto& [reply, status] : {std::pair{"full", "You have five friends already"},
                                      std::pair{"friend_full", "Alice has five friends already"}}) {
    ASSERT_FALSE(game.tap("yes1"));
    answer("/Friend_Answer.php", reply);
    EXPECT_EQ(text("answer_status"), status);
    answer("/Friend_Requests.php", requests({{1111111, "Alice"}}));
    EXPECT_EQ(game.runtime().current_index(), 50);
  }
}

TEST_F(FriendRequests, AListThatDoesNotReadChangesNoRow) {
  answer("/Friend_Requests.php", requests({{1111111, "Alice"}}));
  ASSERT_FALSE(game.tap("no1"));
  // The reply "none" makes the rows load again as well, and that load receives the unreadable
  // list.
  answer("/Friend_Answer.php", "none");
  answer("/Friend_Requests.php", "code=1111111");
  EXPECT_EQ(text("asker1"), "Alice");
  EXPECT_TRUE(game.log.has("Unreadable reply from /Friend_Requests.php: code=1111111"));
}

}  // namespace
}  // namespace homerig
