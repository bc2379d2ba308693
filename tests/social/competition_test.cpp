// Creating a competition and its table (src/social/friends_make_competition.cpp,
// friends_show_competion.cpp).
#include "common/request_lines.h"
#include "social_fixture.h"
#include "wire/social_lists.h"

namespace homerig {
namespace {

// Plays two screens, 60 for creating a competition and 61 for its table, by taps, frames and
// scripted HTTP replies, then checks the forms sent, the values stored and what is shown. Both
// fixtures load the layout from screens(), which takes the table's part from table_objects(). The
// table's load sends its next request only when the last one is answered, so replies must be given
// in the order of the requests: /friends_list.php serves lookup, status and score alike. sent()
// gathers the forms of the whole test, also across a second open(), so later checks compare counts
// or take the last form.
std::string table_objects() {
  std::string objects, fields;
  for (int n = 1; n <= 6; ++n) {
    // Rows count from 1 but the stored slots from 0: row 1, with name1, place1, score1 and ava1,
    // shows Friend_Name_0 and its fellows. The label "-" lets a test see that the component has
    // blanked a name, as an untouched one would still read "-".
    const std::string k = std::to_string(n);
    for (const char* what : {"name", "place", "score"}) {
      objects += std::string(R"({"id": ")") + what + k + R"(", "kind": "text", "text": "-"},)";
    }
    objects += R"({"id": "ava)" + k + R"(", "kind": "image"},)";
    fields += R"("Text)" + k + R"(": "name)" + k + R"(", "Friend_Place)" + k + R"(": "place)" + k +
              R"(", "Friend_Score)" + k + R"(": "score)" + k + R"(", "Avatar)" + k + R"(": "ava)" +
              k + R"(", )";
  }
  // Both generated strings end in a comma, so an object must follow the first and a field the
  // second, or the JSON would not parse. The panels "own" and "confirm" start hidden, which the
  // tests rely on.
  return R"({"index": 61, "name": "table", "objects": [)" + objects +
         R"({"id": "show", "kind": "button", "on_tap": "table.Set_Information"},
            {"id": "kind", "kind": "text"}, {"id": "left", "kind": "text"},
            {"id": "own", "kind": "panel", "visible": false, "children": [
              {"id": "own_place", "kind": "text"}, {"id": "own_score", "kind": "text"}]},
            {"id": "status", "kind": "text"},
            {"id": "ask_stop", "kind": "button", "on_tap": "table.Ask_Stop"},
            {"id": "confirm", "kind": "panel", "visible": false, "children": [
              {"id": "stop", "kind": "button", "on_tap": "table.Stop"},
              {"id": "keep", "kind": "button", "on_tap": "table.Keep"}]}],
          "components": [{"id": "table", "type": "Friends_Show_Competion", "fields": {)" +
         fields +
         R"("Kind": "kind", "Left": "left", "Own_Place": "own_place", "Own_Score": "own_score",
            "Own_Row": "own", "Status": "status", "Confirm": "confirm"}}]})";
}

// The label "editor" is none the component writes, so it shows whether a step has changed the
// line. "mini" starts visible and "bit" hidden, matching type 0, which is sent when nothing was
// tapped.
std::string screens() {
  return R"({"screens": [
    {"index": 60, "name": "create", "objects": [
       {"id": "bit", "kind": "image", "visible": false}, {"id": "mini", "kind": "image"},
       {"id": "day", "kind": "text", "text": "editor"}, {"id": "info", "kind": "text"},
       {"id": "left", "kind": "button", "on_tap": "make.Type_Left"},
       {"id": "right", "kind": "button", "on_tap": "make.Type_Right"},
       {"id": "longer", "kind": "button", "on_tap": "make.Text_Left"},
       {"id": "shorter", "kind": "button", "on_tap": "make.Text_Right"},
       {"id": "create", "kind": "button", "on_tap": "make.Create_Competion"}],
     "components": [{"id": "make", "type": "Friends_Make_Competition", "fields": {
       "Bit": "bit", "Mini": "mini", "Day": "day", "Info": "info"}}]},
    )" + table_objects() +
         "]}";
}

// These are compared letter for letter with the screen's line, so they must be spelled just as the
// game shows them.
constexpr const char* kTaken = "You or one of your friends already have a competion";
constexpr const char* kSent = "Your invite was sent to your friends. Waiting for there's answers";

class Competitions : public SocialTest {
 protected:
  void SetUp() override {
    load(screens());
    // Friends in slots 0, 1 and 3; slots 1 and 2 and 3 marked, slot 2 without a friend.
    for (const auto& [slot, code] : {std::pair{0, "1000000"}, {1, "1000001"}, {3, "1000003"}}) {
      game.store().WriteString("Code_" + std::to_string(slot), code);
    }
    // Slot 0 is a friend without a mark and slot 2 a mark without a friend; neither may be
    // invited.
    for (const auto& [slot, mark] : {std::pair{1, "1000001"}, {2, "x"}, {3, "1000003"}}) {
      game.store().WriteString("Code_C_" + std::to_string(slot), mark);
    }
  }
  // The chosen friends are packed from P_1 on without gaps: slots 1 and 3 become P_1 and P_2. The
  // check before it keeps each friend at the slot's own place instead, slot 3 in P_4. Text is the
  // step of the duration, "0" at the start and "1" for 3 days.
  static Form invitation(const char* type, const char* text) {
    return {{"code", "1234567"}, {"Type", type}, {"Text", text}, {"P_1", "1000001"},
            {"P_2", "1000003"},  {"P_3", ""},    {"P_4", ""},    {"P_5", ""}};
  }
};

TEST_F(Competitions, KindAndDurationStepBothWaysWithinTheirRange) {
  open(60);
  EXPECT_EQ(text("day"), "editor") << "the screen file's label until a step";
  ASSERT_FALSE(game.tap("right"));
  EXPECT_TRUE(shown("bit"));
  EXPECT_FALSE(shown("mini"));
  struct Step {
    const char* tap;
    const char* label;
  };
  // The steps are 1, 3 and 7 days, starting at 1. "shorter" at the lowest step does nothing, not
  // even to the label; the second "longer" reaches 7 and the third stays there. The walk ends on 3
  // days, which is why the form below carries Text "1".
  for (const Step& s : {Step{"shorter", "editor"}, Step{"longer", "3 days"},
                        Step{"longer", "7 day"}, Step{"longer", "7 day"}, Step{"shorter", "3 days"},
                        Step{"shorter", "1 day"}, Step{"longer", "3 days"}}) {
    ASSERT_FALSE(game.tap(s.tap));
    EXPECT_EQ(text("day"), s.label) << s.tap;
  }
  ASSERT_FALSE(game.tap("left"));
  EXPECT_TRUE(shown("mini"));
  ASSERT_FALSE(game.tap("create"));
  answer("/friends_check.php", "0");
  EXPECT_EQ(sent("/friends_Comp.php"), std::vector<Form>{invitation("0", "1")});
}

TEST_F(Competitions, TheInvitationWaitsForTheCheckAndOnlyExactlyOneHoldsItBack) {
  open(60);
  ASSERT_FALSE(game.tap("create"));
  // Every stored friend code goes into the check, chosen or not.
  EXPECT_EQ(sent("/friends_check.php"), (std::vector<Form>{{{"code", "1234567"},
                                                            {"P_1", "1000000"},
                                                            {"P_2", "1000001"},
                                                            {"P_3", ""},
                                                            {"P_4", "1000003"},
                                                            {"P_5", ""}}}));
  EXPECT_TRUE(sent("/friends_Comp.php").empty()) << "nothing goes before the answer";
  answer("/friends_check.php", "1");
  EXPECT_EQ(text("info"), kTaken);
  EXPECT_TRUE(sent("/friends_Comp.php").empty());

  // Any other answer, or a failed check, lets the invitation go.
  struct Case {
    const char* answer;
    int status;
  };
  // The refused tap above added no invitation, so the count starts at 0 and must grow by one with
  // each case.
  std::size_t invitations = 0;
  for (const Case& c : {Case{"0", 200}, Case{"1 ", 200}, Case{"true", 200}, Case{"", 502}}) {
    // Clears the last round's message, so that the one found below belongs to this round.
    game.object("info")->set_text("");
    ASSERT_FALSE(game.tap("create"));
    answer("/friends_check.php", c.answer, c.status);
    ASSERT_EQ(sent("/friends_Comp.php").size(), ++invitations) << c.answer;
    EXPECT_EQ(sent("/friends_Comp.php").back(), invitation("0", "0"));
    // The reply's text does not matter: a request that succeeds is enough for the message.
    answer("/friends_Comp.php", "whatever");
    EXPECT_EQ(text("info"), kSent) << c.answer;
  }
  // Written for the 502 case: the failed check is logged, though it does not stop the invitation.
  EXPECT_TRUE(game.log.has("Произошла ошибка: 502 Bad Gateway"));
}

TEST_F(Competitions, TheMarksAreTakenAtTheTap) {
  open(60);
  ASSERT_FALSE(game.tap("create"));
  // The marks change between the tap and the check's answer. Were they read only at the answer,
  // the form would carry 1000000 and 1000003 instead of 1000001 and 1000003.
  game.store().WriteString("Code_C_0", "1000000");
  game.store().WriteString("Code_C_1", "");
  answer("/friends_check.php", "0");
  EXPECT_EQ(sent("/friends_Comp.php"), std::vector<Form>{invitation("0", "0")});
  fail("/friends_Comp.php", "Connection refused");
  EXPECT_EQ(text("info"), "") << "a failed invitation leaves the line alone";
  EXPECT_TRUE(game.log.has("Произошла ошибка: Connection refused"));
}

class Table : public SocialTest {
 protected:
  void SetUp() override { load(screens()); }
  // Answers one slot of the load: lookup, status, place, three names, score.
  void answer_slot(const std::string& code, const std::string& status, const std::string& name) {
    // Seven replies, then seven frames, one for each answer to be taken and the next request to go
    // out. The frames last no time, so the countdown stands still. The three /Name.php replies are
    // the name, then the values kept as Friend_Back_ and Friend_Ava_.
    game.http.reply("/friends_list.php", code);
    game.http.reply("/friends_list.php", status);
    game.http.reply("/Leaderboard/His_Friends_Lead.php", "2");
    game.http.reply("/Name.php", name);
    game.http.reply("/Name.php", "4");
    game.http.reply("/Name.php", "5");
    game.http.reply("/friends_list.php", "12.5");
    game.frames(7, 0.0f);
  }
};

// Each row shows as soon as its slot is read: the table fills itself, no tap needed.
TEST_F(Table, LoadWalksEachSlotsMessagesInOrderAndShowsEachRowAsItComes) {
  open(61);
  answer_slot("7654321", "1", "Bob");
  // /Competition.php is never answered here, and the walk goes on without it. The last
  // /friends_list.php is already the lookup of slot 1.
  EXPECT_EQ(paths(),
            (std::vector<std::string>{"/Competition.php", "/friends_list.php", "/friends_list.php",
                                      "/Leaderboard/His_Friends_Lead.php", "/Name.php", "/Name.php",
                                      "/Name.php", "/friends_list.php", "/friends_list.php"}));
  // The forms tell the uses of this path apart: a lookup sends the slot in num, the status the
  // friend's code, and the score adds score=1 to the slot.
  EXPECT_EQ(sent("/friends_list.php"),
            (std::vector<Form>{{{"code", "1234567"}, {"num", "0"}},
                               {{"code", "7654321"}},
                               {{"code", "1234567"}, {"num", "0"}, {"score", "1"}},
                               {{"code", "1234567"}, {"num", "1"}}}));
  EXPECT_EQ(sent("/Leaderboard/His_Friends_Lead.php"), (std::vector<Form>{{{"code", "7654321"}}}));
  EXPECT_EQ(stored("Friend_Player_0"), "7654321");
  EXPECT_EQ(stored("Friend_Status_0"), "1");
  EXPECT_EQ(stored("Friend_Place_0"), "2");
  EXPECT_EQ(stored("Friend_Name_0"), "Bob");
  EXPECT_EQ(stored("Friend_Back_0"), "4");
  EXPECT_EQ(stored("Friend_Ava_0"), "5");
  EXPECT_EQ(stored("Friend_Score_0"), "12.5");
  EXPECT_EQ(text("name1"), "Bob");
  EXPECT_EQ(text("place1"), "2");
  EXPECT_EQ(text("name2"), "") << "nothing stored for it yet";
  answer_slot("7654322", "1 ", "Carol");  // a status of 1 and a blank is not 1
  // "false" to a lookup means there is no friend in that slot and ends the walk.
  answer("/friends_list.php", "false");
  EXPECT_EQ(text("name1"), "Bob");
  EXPECT_EQ(text("place1"), "2");
  EXPECT_EQ(text("score1"), "12.5");
  EXPECT_EQ(image("ava1"), "avatar5");
  EXPECT_EQ(text("name2"), "Carol");
  // The replies were 2 and 12.5 as for Bob, but without a status of exactly "1" the row shows
  // dashes in place of them.
  EXPECT_EQ(text("place2"), "-");
  EXPECT_EQ(text("score2"), "-");
  EXPECT_FALSE(shown("ava3"));
}

TEST_F(Table, ALoadEndingEarlierClearsTheRowsPastItsEnd) {
  // Fills all six slots as an earlier, longer load would have, so that what remains past the new
  // end can be seen.
  for (int k = 0; k < 6; ++k) {
    const std::string n = std::to_string(k);
    for (const char* key : {"Friend_Player_", "Friend_Name_", "Friend_Place_", "Friend_Score_"})
      game.store().WriteString(key + n, "old" + n);
    game.store().WriteString("Friend_Status_" + n, "1");
  }
  open(61);
  ASSERT_FALSE(game.tap("show"));
  EXPECT_EQ(text("name6"), "old5");
  answer("/Competition.php", "");
  answer_slot("7654321", "1", "Bob");
  answer("/friends_list.php", "false");
  EXPECT_EQ(stored("Friend_Name_0"), "Bob");
  // The lookup of slot 1 ended the load, so slots 1 to 5 must be emptied in the store as well as
  // on the screen: "show" draws from the store and would bring the old rows back.
  for (const char* key :
       {"Friend_Player_", "Friend_Status_", "Friend_Name_", "Friend_Place_", "Friend_Score_"}) {
    for (int k = 1; k < 6; ++k) EXPECT_EQ(stored(key + std::to_string(k)), "") << key << k;
  }
  for (const char* row : {"2", "4", "6"}) {
    for (const char* what : {"name", "place", "score"}) {
      EXPECT_EQ(text(std::string(what) + row), "") << what << row;
    }
  }
  ASSERT_FALSE(game.tap("show"));
  EXPECT_EQ(text("name1"), "Bob");
  EXPECT_EQ(text("place2"), "");

  // A failed step ends the walk and clears nothing.
  open(61);
  // The status gets through and is stored as "0"; the place request fails, so Friend_Place_0 keeps
  // the 2 of the first load and no name is asked for.
  game.http.reply("/friends_list.php", "7654321");
  game.http.reply("/friends_list.php", "0");
  game.http.fail("/Leaderboard/His_Friends_Lead.php", "timeout");
  game.frames(4, 0.0f);
  EXPECT_EQ(stored("Friend_Status_0"), "0");
  EXPECT_EQ(stored("Friend_Place_0"), "2");
  EXPECT_TRUE(game.log.has("Произошла ошибка: timeout"));
  EXPECT_EQ(sent("/Name.php").size(), 3u) << "only the first load's";
}

// The player's own competition above the rows: what counts, the time left counting down, the
// player's own place and score; none said in words, without the row.
TEST_F(Table, TheOwnCompetitionShowsItsKindTimeLeftAndTheOwnRow) {
  open(61);
  answer("/Competition.php", encode_competition(CompetitionNote{3, 1, 2 * 86400 + 23 * 3600 + 60, 2,
                                                                "0.25", 3, 1111111, "Al"}));
  EXPECT_EQ(text("kind"), "What counts: bitcoin mined since the start");
  EXPECT_EQ(text("left"), "Ends in 2 d 23 h");
  EXPECT_TRUE(shown("own"));
  EXPECT_EQ(text("own_place"), "2");
  EXPECT_EQ(text("own_score"), "0.25");
  // 61 seconds off 2 d 23 h 1 min leaves 2 d 22 h 59 min 59 s. The hours are cut off, not rounded,
  // so the line drops to 22 h.
  game.frames(61, 1.0f);
  EXPECT_EQ(text("left"), "Ends in 2 d 22 h");

  open(61);
  answer("/Competition.php",
         encode_competition(CompetitionNote{4, 0, 90, 1, "7", 2, 1234567, "Me"}));
  EXPECT_EQ(text("kind"), "What counts: the memory grid's best score since the start");
  EXPECT_EQ(text("left"), "Ends in 1 min");
  // 90 seconds show as 1 min, after 60 more frames 30 seconds are left, and the next 60 pass the
  // end, where the line must not turn negative.
  game.frames(60, 1.0f);
  EXPECT_EQ(text("left"), "Ends in under a minute");
  game.frames(60, 1.0f);
  EXPECT_EQ(text("left"), "Ends in under a minute") << "and no lower";

  open(61);
  // An empty reply is a valid answer, no competition, and is said in words; the unreadable one
  // further down leaves the line empty and is only logged.
  answer("/Competition.php", "");
  EXPECT_EQ(text("kind"), "You are in no competition now");
  EXPECT_EQ(text("left"), "");
  EXPECT_FALSE(shown("own"));
  // A reply it cannot read changes nothing.
  open(61);
  answer("/Competition.php", "id=1&kind=9");
  EXPECT_EQ(text("kind"), "");
  EXPECT_TRUE(game.log.has(unreadable_line("/Competition.php", "id=1&kind=9")));
}

// Stop asks first; only the answer stops it, and the player is told what came of it.
TEST_F(Table, StopAsksFirstAndSaysWhatCameOfIt) {
  open(61);
  // tap() gives something true when the tap did not work, here since the button sits in a hidden
  // panel; elsewhere ASSERT_FALSE means that the tap went through.
  EXPECT_TRUE(game.tap("stop")) << "the question's Stop is out of reach until asked";
  ASSERT_FALSE(game.tap("ask_stop"));
  EXPECT_TRUE(shown("confirm"));
  ASSERT_FALSE(game.tap("keep"));
  EXPECT_FALSE(shown("confirm"));
  EXPECT_TRUE(sent("/Stop_Comp.php").empty());

  struct Case {
    const char* reply;
    int status;
    const char* said;
  };
  for (const Case& c : {Case{"1", 200, "The competition is stopped"},
                        Case{"0", 200, "You are in no competition now"},
                        Case{"", 503, "Not stopped: the server cannot be reached"}}) {
    // Counted before the stop, since opening the screen and the earlier cases have sent this
    // request too.
    const std::size_t asked_own = sent("/Competition.php").size();
    ASSERT_FALSE(game.tap("ask_stop"));
    ASSERT_FALSE(game.tap("stop"));
    // The question closes at the tap, before the server has answered.
    EXPECT_FALSE(shown("confirm"));
    EXPECT_EQ(sent("/Stop_Comp.php").back(), (Form{{"code", "1234567"}}));
    answer("/Stop_Comp.php", c.reply, c.status);
    EXPECT_EQ(text("status"), c.said) << c.reply;
    // An answered stop loads the table again; a failed one leaves it.
    EXPECT_EQ(sent("/Competition.php").size(), asked_own + (c.status == 200 ? 1 : 0)) << c.reply;
  }
}

}  // namespace
}  // namespace homerig
