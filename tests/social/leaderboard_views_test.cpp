// The leaderboard rows, the player's place, the distance to the next place and the date
// transition (src/social/leaderboard_views.cpp).
#include "social_fixture.h"

namespace homerig {
namespace {

// Runs the leaderboard components inside a headless game, with a fake server answering one request
// at a time. Opening screen 8 sends the row and distance requests, while the player's own place
// comes from the store alone. Screens 9 and 10 carry only the date transition, once with its
// default timer and once with a timer of 0, and both lead to screen 8, so the three must be loaded
// together. Tests prepare the store or locale first, then open a screen, answer or fail requests
// oldest first, and read the texts back.
constexpr const char* kLeaderboardScreens = R"({"screens": [
  {"index": 8, "name": "leaderboard", "objects": [
     {"id": "r1", "kind": "text", "text": "-"}, {"id": "r2", "kind": "text", "text": "-"},
     {"id": "r3", "kind": "text", "text": "-"}, {"id": "r4", "kind": "text", "text": "-"},
     {"id": "r5", "kind": "text", "text": "-"}, {"id": "mine", "kind": "text"},
     {"id": "number", "kind": "text"}, {"id": "next", "kind": "text", "text": "editor"}],
   "components": [
     {"id": "first", "type": "FirstPlace", "fields": {"PlaceText": "r1"}},
     {"id": "second", "type": "SecondPlace", "fields": {"PlaceText": "r2"}},
     {"id": "third", "type": "ThirdPlace", "fields": {"PlaceText": "r3"}},
     {"id": "fourth", "type": "ForthPlace", "fields": {"PlaceText": "r4"}},
     {"id": "fifth", "type": "FifthPlace", "fields": {"PlaceText": "r5"}},
     {"id": "you", "type": "YourPlace", "fields": {"PlaceText": "mine"}},
     {"id": "you_number", "type": "YourPlace", "fields": {"PlaceText": "number", "check": 1}},
     {"id": "gap", "type": "Next_Place", "fields": {"ScoresText": "next"}}]},
  {"index": 9, "name": "to the leaderboard",
   "components": [{"id": "date", "type": "Open_date"}]},
  {"index": 10, "name": "at once",
   "components": [{"id": "date", "type": "Open_date", "fields": {"timer": 0}}]}]})";

class LeaderboardViews : public SocialTest {
 protected:
  void SetUp() override { load(kLeaderboardScreens); }
};

TEST_F(LeaderboardViews, TopRowsAskByTheirWordAndShowTheReplyAsItCame) {
  open(8);
  std::vector<Form> words;
  // The words must match the wire exactly, "Forth" included, and stand in the order of the
  // components on the screen, since the whole list is compared.
  for (const char* w : {"First", "Second", "Third", "Forth", "Fifth"})
    words.push_back({{"Place", w}});
  EXPECT_EQ(sent("/Leaderboard/Places/Place.php"), words);
  // Replies go to the oldest open request, so these three outcomes belong to rows one, two and
  // three. The line break and the tags must survive untouched.
  answer("/Leaderboard/Places/Place.php", "1. Ada 5.5 ₿\n");
  answer("/Leaderboard/Places/Place.php", "2. Bea <b>2</b>");
  fail("/Leaderboard/Places/Place.php", "Connection refused");
  EXPECT_EQ(text("r1"), "1. Ada 5.5 ₿\n");
  EXPECT_EQ(text("r2"), "2. Bea <b>2</b>");
  // A failed row keeps the text the screen gave it; the error goes only to the log.
  EXPECT_EQ(text("r3"), "-");
  EXPECT_TRUE(game.log.has("Произошла ошибка: Connection refused"));
}

TEST_F(LeaderboardViews, OwnPlaceIsWhatTheStoreHeldAtOpening) {
  game.store().WriteString("name", "Miner");
  game.store().WriteInt("Leaderboard", 12);
  open(8);
  game.frames(1, 0.0f);
  EXPECT_EQ(text("mine"), "12. Miner");
  EXPECT_EQ(text("number"), "12");
  game.store().WriteInt("Leaderboard", 3);
  game.frames(1, 0.0f);
  // The store now says 3, yet the line keeps 12: the place is read at opening, not in each frame.
  EXPECT_EQ(text("mine"), "12. Miner");
  game.store().WriteString("name", "");
  game.store().WriteInt("Leaderboard", 0);
  open(8);
  game.frames(1, 0.0f);
  EXPECT_EQ(text("mine"), "0. ");
  EXPECT_EQ(text("number"), "0");
}

TEST_F(LeaderboardViews, DistanceToTheNextPlaceRoundedToFourDecimalsOfTheFloat) {
  struct Case {
    char decimal;
    const char* reply;
    const char* shown;
  };
  // Trailing zeros are dropped, so 3.5 stays "3.5". 0.03125 is exact in binary and lies halfway
  // between 0.0312 and 0.0313, so it shows the tie going to the even digit.
  for (const Case& c : {
           Case{'.', "true", "You are on the first place"},
           Case{'.', "1.23456", "To the next place: 1.2346 ₿"},
           Case{'.', "3.5", "To the next place: 3.5 ₿"},
           Case{'.', "12", "To the next place: 12 ₿"},
           Case{'.', "0.03125", "To the next place: 0.0312 ₿"},
           Case{',', "0,5", "To the next place: 0,5 ₿"},
           Case{'.', "True", "editor"},  // neither "true" nor a number: the line stays
           Case{'.', "", "editor"},
       }) {
    game.locale.set(c.decimal);
    // Opening anew puts "editor" back, so a line left by the previous case cannot pass for this
    // one's result.
    open(8);
    EXPECT_EQ(sent("/Leaderboard/Next_place.php").back(), (Form{{"code", "1234567"}}));
    answer("/Leaderboard/Next_place.php", c.reply);
    EXPECT_EQ(text("next"), c.shown) << c.reply;
  }
}

TEST_F(LeaderboardViews, DateTransitionWaitsItsTimerAsksOnceThenOpensTheLeaderboard) {
  open(9);
  // Five frames of 0.19 add up to 0.95 seconds, just short of the timer; the next 0.1 makes 1.05
  // and passes it.
  game.frames(5, 0.19f);
  EXPECT_TRUE(sent("/Leaderboard/date.php").empty()) << "the timer defaults to one second";
  game.frames(1, 0.1f);
  ASSERT_EQ(sent("/Leaderboard/date.php"), std::vector<Form>{Form{}});
  game.frames(30, 0.5f);
  EXPECT_EQ(sent("/Leaderboard/date.php").size(), 1u) << "a slow reply brings no second request";
  EXPECT_EQ(game.runtime().current_index(), 9);
  answer("/Leaderboard/date.php", "2026-03");
  EXPECT_EQ(game.runtime().current_index(), 8);
  EXPECT_EQ(game.store().ReadInt("scenemanager"), 1);

  // A timer of 0 asks in the first frame; an error leads on to the leaderboard all the same.
  game.store().WriteInt("scenemanager", 0);
  // The flag was cleared above, so the 1 read below can only come from this second run. Sent
  // requests are counted from the start of the test, hence two.
  open(10);
  game.frames(1, 0.0f);
  ASSERT_EQ(sent("/Leaderboard/date.php").size(), 2u);
  fail("/Leaderboard/date.php", "Connection reset");
  EXPECT_EQ(game.runtime().current_index(), 8);
  EXPECT_EQ(game.store().ReadInt("scenemanager"), 1);
  EXPECT_TRUE(game.log.has("Произошла ошибка: Connection reset"));
}

}  // namespace
}  // namespace homerig
