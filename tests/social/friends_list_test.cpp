// The friends list, a friend's profile and the competition marks (src/social/friends_*.cpp).
#include "social_fixture.h"

namespace homerig {
namespace {

// Screen 50: the list with five rows (name, avatar, background, button) and a mark per row;
// 51: the profile.
std::string friends_screens() {
  // Objects and components are numbered from 1 and slots from 0, so row n carries slot n - 1: row
  // 4 has the ids name4 and open4 and the button value 3. The three strings grow in one loop and
  // are joined at the end.
  std::string objects, fields, marks;
  for (int n = 1; n <= 5; ++n) {
    const std::string k = std::to_string(n);
    objects += R"({"id": "name)" + k + R"(", "kind": "text", "text": "editor"},)" +
               R"({"id": "ava)" + k + R"(", "kind": "image"}, {"id": "back)" + k +
               R"(", "kind": "image"},)" + R"({"id": "open)" + k +
               R"(", "kind": "button", "on_tap": "row)" + k + R"(.Open_Person"},)" +
               R"({"id": "chosen)" + k + R"(", "kind": "text"}, {"id": "not_chosen)" + k +
               R"(", "kind": "text"},)" + R"({"id": "choose)" + k +
               R"(", "kind": "button", "on_tap": "mark)" + k + R"(.Choose"},)";
    // These fields of all five rows go to the single component row1, which fills the whole list.
    // The trailing comma is needed because "scene" follows them.
    fields += R"("Text)" + k + R"(": "name)" + k + R"(", "Avatar)" + k + R"(": "ava)" + k +
              R"(", "BackGround)" + k + R"(": "back)" + k + R"(", "Button)" + k + R"(": "open)" +
              k + R"(", )";
    marks += R"({"id": "mark)" + k +
             R"(", "type": "Friends_People_Choose", "fields": {"Button": )" +
             std::to_string(n - 1) + R"(, "Chosen": "chosen)" + k +
             R"(", "NotChosen": "not_chosen)" + k + R"("}},)";
    // Row 1 is left out here, since it is written after the loop with the gathered fields and
    // check_scene 1. The other four get no check_scene and just open a profile.
    if (n > 1) {
      marks += R"({"id": "row)" + k +
               R"(", "type": "Friends_System", "fields": {"scene": 51, "button": )" +
               std::to_string(n - 1) + "}},";
    }
  }
  return R"({"screens": [
    {"index": 50, "name": "friends", "objects": [)" +
         objects + R"({"id": "cancel", "kind": "button", "on_tap": "mark1.Cancel"}],
     "components": [)" +
         marks + R"({"id": "row1", "type": "Friends_System", "fields": {)" + fields +
         R"("scene": 51, "check_scene": 1, "button": 0}}]},
    {"index": 51, "name": "profile", "objects": [
       {"id": "title", "kind": "text"}, {"id": "code", "kind": "text", "text": "editor"},
       {"id": "profit", "kind": "text"}, {"id": "pc", "kind": "text"},
       {"id": "house", "kind": "text"}, {"id": "his_place", "kind": "text"},
       {"id": "ava", "kind": "image"}, {"id": "back", "kind": "image"},
       {"id": "remove", "kind": "button", "on_tap": "show.Delete_From_Freinds"}],
     "components": [{"id": "show", "type": "Friends_Show", "fields": {"Text": "title",
       "Code": "code", "Profit": "profit", "Pc": "pc", "House": "house", "His_Place": "his_place",
       "Avatar": "ava", "BackGround": "back"}}]}]})";
}

class FriendsList : public SocialTest {
 protected:
  // The screens are loaded but none is opened, so a test can first write to the store what a
  // component reads on opening.
  void SetUp() override { load(friends_screens()); }
  // Answers the load of one slot: the code, then the three name messages.
  void slot(const std::string& code, const std::string& name, const std::string& back,
            const std::string& ava) {
    // The three name messages share one address and are told apart by their order alone: name,
    // background, avatar. Swapping two would store a picture's value as the name.
    answer("/friends_list.php", code);
    answer("/Name.php", name);
    answer("/Name.php", back);
    answer("/Name.php", ava);
  }
};

TEST_F(FriendsList, LoadWalksTheSlotsOneRequestAtATimeAndShowsTheNames) {
  open(50);
  ASSERT_EQ(sent("/friends_list.php"), (std::vector<Form>{{{"code", "1234567"}, {"num", "0"}}}));
  answer("/friends_list.php", " 7654321");
  EXPECT_EQ(sent("/Name.php"), (std::vector<Form>{{{"code", " 7654321"}}}))
      << "the code goes on exactly as it came";
  EXPECT_EQ(sent("/friends_list.php").size(), 1u) << "the next slot waits for the three names";
  answer("/Name.php", "Bob");
  answer("/Name.php", "3");
  answer("/Name.php", "Bob");
  EXPECT_EQ(stored("Code_0"), " 7654321");
  EXPECT_EQ(stored("Name_0"), "Bob");
  EXPECT_EQ(stored("Back_0"), "3");
  EXPECT_EQ(stored("Ava_0"), "Bob");
  // "editor" is the text from the screen's description, so finding it here means that the list has
  // not touched the row, even though slot 0 is already stored.
  EXPECT_EQ(text("name1"), "editor") << "nothing shows before the load ends";
  slot("False", "Carol", "0", "5");  // only "false" exactly ends the list
  answer("/friends_list.php", "false");
  // Slots 0 and 1 were filled, so the request that "false" answered asked for number 2.
  EXPECT_EQ(sent("/friends_list.php").back(), (Form{{"code", "1234567"}, {"num", "2"}}));
  EXPECT_EQ(text("name1"), "Bob");
  EXPECT_EQ(text("name2"), "Carol");
  EXPECT_EQ(text("name3"), "");
  // The values "0" to "5" pick their own pictures; any other text one of the six, always the same.
  EXPECT_EQ(image("back1"), "background3");
  EXPECT_EQ(image("ava2"), "avatar5");
  EXPECT_EQ(image("back2"), "background0");
  // The avatar's value is "Bob", which is none of "0" to "5", so just the start of the picture's
  // name is checked.
  EXPECT_TRUE(image("ava1").starts_with("avatar"));
  EXPECT_TRUE(shown("ava1") && shown("back2"));
  EXPECT_FALSE(shown("ava3") || shown("back3")) << "an empty row shows no pictures";
  EXPECT_TRUE(shown("open3")) << "the buttons are the screen's to show";
}

TEST_F(FriendsList, SevenFriendsAreAllStoredAndFiveShown) {
  open(50);
  // The codes run from 1000001 to 1000007 in slots 0 to 6. Row 5 shows slot 4, thus "F4", and the
  // eighth request is the one that "false" ends.
  for (int k = 0; k < 7; ++k) slot(std::to_string(1000001 + k), "F" + std::to_string(k), "1", "2");
  answer("/friends_list.php", "false");
  EXPECT_EQ(stored("Code_6"), "1000007");
  EXPECT_EQ(text("name5"), "F4");
  EXPECT_EQ(sent("/friends_list.php").size(), 8u);
}

TEST_F(FriendsList, ALoadEndingEarlierForgetsTheSlotsPastItsEnd) {
  // Five old slots are stored with their marks, and the load below fills two, so slots 2, 3 and 4
  // have to go with all five of their keys.
  for (int k = 0; k < 5; ++k) {
    const std::string n = std::to_string(k);
    game.store().WriteString("Code_" + n, "100000" + n);
    game.store().WriteString("Name_" + n, "Old" + n);
    game.store().WriteString("Ava_" + n, "1");
    game.store().WriteString("Back_" + n, "1");
    game.store().WriteString("Code_C_" + n, "100000" + n);
  }
  open(50);
  slot("2000000", "New", "4", "4");
  slot("2000001", "Two", "4", "4");
  answer("/friends_list.php", "false");
  // The mark keeps the old code 1000001 although slot 1 now holds 2000001: a load clears marks
  // past its end but does not compare the others with the new codes.
  EXPECT_EQ(stored("Code_C_1"), "1000001") << "the mark of a slot still there stays";
  for (const std::string key : {"Code_", "Name_", "Ava_", "Back_", "Code_C_"}) {
    for (const char* n : {"2", "3", "4"}) EXPECT_EQ(stored(key + n), "") << key << n;
  }
  EXPECT_EQ(text("name2"), "Two");
  EXPECT_EQ(text("name3"), "");
  EXPECT_EQ(text("name5"), "");
  EXPECT_FALSE(shown("ava3"));

  // A load that fails on the way forgets nothing and shows nothing new.
  open(50);
  slot("3000000", "Third", "0", "0");
  fail("/friends_list.php", "Connection reset");
  EXPECT_TRUE(game.log.has("Произошла ошибка: Connection reset"));
  // Slot 0 was written as its answers came, before the failure, while clearing and showing wait
  // for "false". So the store mixes the new slot 0 with the old slot 1.
  EXPECT_EQ(stored("Name_0"), "Third");
  EXPECT_EQ(stored("Code_1"), "2000001");
  EXPECT_EQ(text("name1"), "editor");
}

TEST_F(FriendsList, ANameRequestFailingEndsTheLoadWithWhatItWrote) {
  open(50);
  answer("/friends_list.php", "7654321");
  answer("/Name.php", "Bob");
  // This fails the second name message, the background. The name before it is already stored, the
  // third message is not sent, and slot 1 is not asked for.
  game.http.reply("/Name.php", "", 500);
  game.frames(1, 0.0f);
  EXPECT_TRUE(game.log.has("Произошла ошибка: 500 Internal Server Error"));
  EXPECT_EQ(stored("Name_0"), "Bob");
  EXPECT_EQ(stored("Back_0"), "");
  EXPECT_EQ(sent("/Name.php").size(), 2u);
  EXPECT_EQ(sent("/friends_list.php").size(), 1u);
}

TEST_F(FriendsList, EveryRowButtonOpensItsSlotsProfileAndOnlyTheFirstLoads) {
  open(50);
  EXPECT_EQ(sent("/friends_list.php").size(), 1u) << "check_scene 0 sends nothing";
  ASSERT_FALSE(game.tap("open4"));
  // open4 belongs to row4, whose button value is 3. That number goes into person_scene, where the
  // profile on screen 51 finds its slot.
  EXPECT_EQ(game.store().ReadInt("person_scene"), 3);
  EXPECT_EQ(game.runtime().current_index(), 51);
}

TEST_F(FriendsList, ProfileShowsTheStoredNameThenWhatTheServerGives) {
  game.store().WriteInt("person_scene", 2);
  game.store().WriteString("Name_2", "Bob");
  game.store().WriteString("Ava_2", "4");
  game.store().WriteString("Back_2", "1");
  open(51);
  EXPECT_EQ(text("title"), "Bob");
  EXPECT_EQ(image("ava"), "avatar4");
  EXPECT_EQ(image("back"), "background1");
  EXPECT_EQ(sent("/friends_list.php"), (std::vector<Form>{{{"code", "1234567"}, {"num", "2"}}}));
  // The place is asked for by the stored name as soon as the screen opens, without waiting for the
  // code from the server.
  EXPECT_EQ(sent("/Leaderboard/His_Place.php"), (std::vector<Form>{{{"name", "Bob"}}}));
  answer("/friends_list.php", " 7654321 ");
  EXPECT_EQ(text("code"), " 7654321 ");
  // The three details go out together, each with the friend's code as an integer.
  EXPECT_EQ(sent("/Profitsec.php"), (std::vector<Form>{{{"code", "7654321"}, {"check", "1"}}}));
  EXPECT_EQ(sent("/Pc.php"), (std::vector<Form>{{{"code", "7654321"}, {"check", "4"}}}));
  EXPECT_EQ(sent("/House.php"), (std::vector<Form>{{{"code", "7654321"}, {"check", "5"}}}));
  // The answers come out of order and one fails, to show that the details do not wait for each
  // other: the lost one leaves its own text empty and the rest still appear.
  answer("/House.php", "2");
  fail("/Pc.php", "timeout");
  answer("/Profitsec.php", "0.25\n");
  answer("/Leaderboard/His_Place.php", "12");
  EXPECT_EQ(text("house"), "2");
  EXPECT_EQ(text("pc"), "");
  EXPECT_EQ(text("profit"), "0.25\n");
  EXPECT_EQ(text("his_place"), "12");
  ASSERT_FALSE(game.tap("remove"));
  EXPECT_EQ(sent("/Delete_Friend.php"),
            (std::vector<Form>{{{"code", "1234567"}, {"code_player", "7654321"}}}));
}

TEST_F(FriendsList, AProfileWithoutAHouseSaysSo) {
  game.store().WriteInt("person_scene", 2);
  open(51);
  answer("/friends_list.php", "7654321");
  answer("/House.php", "0");
  answer("/Pc.php", "0");
  EXPECT_EQ(text("house"), "No house");
  // The computer tier is a number of its own: 0 is shown as the server sent it.
  EXPECT_EQ(text("pc"), "0");
}

TEST_F(FriendsList, ProfileStopsAtAnEmptyOrUnreadableSlot) {
  // "false" marks an empty slot and "seven" is not a number. Either way there is no code to ask
  // the details with, so the profile stops there and the code's text stays as it was.
  for (const char* reply : {"false", "seven"}) {
    game.store().WriteInt("person_scene", 0);
    open(51);
    EXPECT_TRUE(sent("/Leaderboard/His_Place.php").empty()) << "no name stored, no place asked";
    ASSERT_FALSE(game.tap("remove"));  // before any code: the friend is 0
    answer("/friends_list.php", reply);
    EXPECT_EQ(text("code"), "editor") << reply;
    EXPECT_TRUE(sent("/Profitsec.php").empty()) << reply;
  }
  // Each round sent one removal before its answer came, and front() is the first of them.
  EXPECT_EQ(sent("/Delete_Friend.php").front(), (Form{{"code", "1234567"}, {"code_player", "0"}}));
}

TEST_F(FriendsList, MarksFollowTheStoreAndShowChosenAfterReopening) {
  // Opening screen 50 also starts a load of the list. It is left unanswered in this test, so the
  // slots and marks hold just what is written here.
  game.store().WriteString("Code_1", "7654321");
  open(50);
  game.frames(1, 0.0f);
  EXPECT_FALSE(shown("chosen2"));
  EXPECT_TRUE(shown("not_chosen2"));
  // choose2 works on slot 1 and copies Code_1 into Code_C_1, which is the mark itself.
  ASSERT_FALSE(game.tap("choose2"));
  EXPECT_EQ(stored("Code_C_1"), "7654321");
  // The screen opens again: a stored mark shows the chosen look.
  open(50);
  game.frames(1, 0.0f);
  EXPECT_TRUE(shown("chosen2"));
  EXPECT_FALSE(shown("not_chosen2"));
  // Choosing an empty slot shows chosen for that frame only.
  ASSERT_FALSE(game.tap("choose4"));
  // Slot 3 has no code, so its mark stays empty. The tap shows the chosen look at once, and the
  // next frame reads the store and takes it back.
  EXPECT_TRUE(shown("chosen4"));
  game.frames(1, 0.0f);
  EXPECT_FALSE(shown("chosen4"));
  EXPECT_TRUE(shown("not_chosen4"));
  // Cancel, on any row's component, clears all five marks.
  game.store().WriteString("Code_C_4", "x");
  ASSERT_FALSE(game.tap("cancel"));
  for (const char* n : {"0", "1", "2", "3", "4"}) EXPECT_EQ(stored(std::string("Code_C_") + n), "");
  game.frames(1, 0.0f);
  EXPECT_FALSE(shown("chosen2"));
}

TEST(FriendsRows, ARowShowsWhileItsSlotHoldsACode) {
  HeadlessGame game;
  ASSERT_FALSE(game.load(R"({"index": 52, "name": "rows", "objects": [
    {"id": "a", "kind": "panel"}, {"id": "b", "kind": "panel"}, {"id": "c", "kind": "panel"}],
    "components": [{"id": "rows", "type": "Friends_Rows", "fields": {"Rows": ["a", "b", "c"]}}]})"));
  // The place in "Rows" is the slot number: a is slot 0, b slot 1 and c slot 2. The code is
  // written straight to the store, as this screen has no component that loads the list.
  game.store().WriteString("Code_1", "7654321");
  ASSERT_FALSE(game.open(52));
  game.frames(1, 0.0f);
  EXPECT_FALSE(game.object("a")->shown());
  EXPECT_TRUE(game.object("b")->shown());
  EXPECT_FALSE(game.object("c")->shown());
  game.store().WriteString("Code_1", "");
  // The code moves from slot 1 to slot 2 while the screen stays open, and one frame is enough for
  // the rows to follow.
  game.store().WriteString("Code_2", "1");
  game.frames(1, 0.0f);
  EXPECT_FALSE(game.object("b")->shown());
  EXPECT_TRUE(game.object("c")->shown());
}

}  // namespace
}  // namespace homerig
