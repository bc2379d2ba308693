/*
 * Opens a screen holding one account component, plays scripted server replies into it and checks
 * what it stored, sent, logged and which screen it left the player on. A test seeds the store,
 * opens the screen, which may send a message, scripts the reply and runs a frame before looking at
 * the effects. The store, the log and the list of sent messages outlive a reopening within one
 * test, so a second opening stands for a later visit by the same install. That is why loops over
 * several replies reset the keys that steer a component, such as "Tutorial", before they open
 * again.
 */
#include <gtest/gtest.h>

#include "account_fixture.h"
#include "wire/keys.h"
#include "wire/names.h"

namespace homerig::testing {
namespace {

using Strings = std::vector<std::string>;

// --- SendEmail: the code and its acknowledgement -------------------------------------------

class SendEmailTest : public AccountTest {
 protected:
  // Loads the screen afresh but leaves the store alone, so calling it again shows how the
  // component treats the code and the flag kept from before.
  void open() { open_with(R"({"id": "mail", "type": "SendEmail"})"); }
};

// The code is drawn only while the stored one is 0. The first opening draws and stores it, and the
// second finds it there and sends the same digits.
TEST_F(SendEmailTest, DrawsASevenDigitCodeOnceAndAsksForTheAcknowledgement) {
  open();
  const std::int32_t code = game.store().ReadInt("code");
  EXPECT_GE(code, 1000000);
  // Both ends are inclusive here: 9999998 is the largest code, which is the same bound as the
  // "less than 9999999" in the test over many seeds.
  EXPECT_LE(code, 9999998);
  EXPECT_EQ(bodies("/CheckEm.php"), Strings{"code=" + std::to_string(code)});
  // A server that never acknowledges gets the same code asked again at every opening.
  game.http.reply("/CheckEm.php", "0");
  game.frames(1, 0.1f);
  // open() hands back an error when it fails, so false means the screen opened. It reopens the
  // loaded screen without loading it again.
  ASSERT_FALSE(game.open(1));
  EXPECT_EQ(game.store().ReadInt("code"), code);
  EXPECT_EQ(bodies("/CheckEm.php").size(), 2u);
  EXPECT_EQ(game.store().ReadInt("TutorialEmail"), 0);
}

TEST_F(SendEmailTest, DrawnCodesStayInsideSevenDigits) {
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    game.rng.seed(seed);
    // Zero makes the next opening draw. Without it the code of seed 1 would be kept and the other
    // 199 seeds would check nothing new.
    game.store().WriteInt("code", 0);
    // An ASSERT that fails inside a helper ends only that helper. The wrapper carries the failure
    // over and stops the loop here.
    ASSERT_NO_FATAL_FAILURE(open());
    const std::int32_t code = game.store().ReadInt("code");
    ASSERT_GE(code, 1000000);
    ASSERT_LT(code, 9999999);
  }
}

TEST_F(SendEmailTest, OnlyTheReplyOneAcknowledges) {
  // The reply is compared whole, with no trimming: "1\n" and " 1" are refused although both would
  // read as the number 1. The leaderboard place further down is more lenient and accepts " 12\n"
  // as 12.
  for (const char* reply : {"true", "1\n", " 1", "ok"}) {
    game.store().WriteInt("TutorialEmail", 0);
    open();
    game.http.reply("/CheckEm.php", reply);
    game.frames(1, 0.1f);
    EXPECT_EQ(game.store().ReadInt("TutorialEmail"), 0) << reply;
  }
  // The flag is still 0 after the refused replies, so this opening sends the message that the "1"
  // then answers.
  open();
  game.http.reply("/CheckEm.php", "1");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("TutorialEmail"), 1);
}

// A code the server refuses as another install's is drawn anew at the next opening; any other
// failure keeps it.
TEST_F(SendEmailTest, CodeRefusedAsAnotherInstallsIsDrawnAgainNextTime) {
  open();
  const std::int32_t first = game.store().ReadInt("code");
  // For an answer with an error status the log gets the status line, "403 Forbidden", and not the
  // body of the reply.
  game.http.reply("/CheckEm.php", "code bound to another install", 403);
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has(std::string(kFixedErrorPrefix) + "403 Forbidden"));
  ASSERT_FALSE(game.open(1));
  const std::int32_t second = game.store().ReadInt("code");
  EXPECT_NE(second, first);
  EXPECT_GE(second, 1000000);
  EXPECT_EQ(bodies("/CheckEm.php").back(), "code=" + std::to_string(second));
  // Each pass answers the message sent by the opening before it, then opens again to see whether
  // the code was drawn anew. The first pass answers the one sent with the second code.
  for (int status : {404, 429, 500}) {
    game.http.reply("/CheckEm.php", "no", status);
    game.frames(1, 0.1f);
    ASSERT_FALSE(game.open(1));
    EXPECT_EQ(game.store().ReadInt("code"), second) << status;
  }
}

// The acknowledgement is looked at before the code is drawn. With "TutorialEmail" at 1 the code
// stays at the 0 it had, so an acknowledged install without a code does not get one here.
TEST_F(SendEmailTest, AcknowledgedPlayerSendsNothingAndKeepsTheirCode) {
  game.store().WriteInt("TutorialEmail", 1);
  open();
  EXPECT_EQ(game.store().ReadInt("code"), 0);
  EXPECT_TRUE(game.http.sent().empty());
}

// fail() stands for no answer at all, unlike a reply with an error status. The flag stays 0, so
// the next opening asks again.
TEST_F(SendEmailTest, ErrorIsLoggedWithTheFixedPrefix) {
  open();
  game.http.fail("/CheckEm.php", "Could not resolve host");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has(std::string(kFixedErrorPrefix) + "Could not resolve host"));
  EXPECT_EQ(game.store().ReadInt("TutorialEmail"), 0);
}

// --- Server: first run, the name, the registration, the place ------------------------------

constexpr const char* kServerObjects =
    R"({"id": "place", "kind": "text"}, {"id": "status", "kind": "text"},
       {"id": "panel", "kind": "panel", "visible": false, "children": [
          {"id": "name_in", "kind": "input", "on_edit": "srv.CheckString"},
          {"id": "confirm", "kind": "button", "on_tap": "srv.Check"}]})";
// The fields tie the component to the objects above by id, and "scene" is the screen it opens once
// a name is accepted. The panel starts hidden in the objects, so a test that finds it shown knows
// the component did it.
constexpr const char* kServer =
    R"({"id": "srv", "type": "Server", "fields": {"PlaceText": "place", "Inputfield": "name_in",
        "text": "status", "Panel": "panel", "scene": 2}})";

class ServerTest : public AccountTest {
 protected:
  void open() { open_with(kServer, kServerObjects); }
  // Types and confirms a name; the registration it may send is answered "1", and a frame
  // later the screen has changed when the name was accepted.
  void confirm_name(const std::string& name, const std::string& reply) {
    // Typing has to come before the tap: the edit handler takes over the text, and the confirm
    // handler sends what it was given.
    ASSERT_FALSE(game.type("name_in", name));
    ASSERT_FALSE(game.tap("confirm"));
    game.http.reply("/find_user.php", reply);
    game.http.reply("/Users/GetEmail.php", "1");
    game.frames(2, 0.1f);
  }
};

// "Tutorial" is 0 in a new store, and that marks the first run. The seeded 5 and 3 differ from the
// expected 100 and 0, so the checks prove that the opening overwrites both.
TEST_F(ServerTest, FirstRunShowsThePanelAndHoldsTheBalanceAtOneHundred) {
  game.store().WriteFloat("balance", 5.0f);
  game.store().WriteInt("check_y", 3);
  open();
  EXPECT_TRUE(game.object("panel")->shown());
  EXPECT_EQ(game.store().ReadFloat("balance"), 100.0f);
  EXPECT_EQ(game.store().ReadFloat("timerad"), 9999.0f);
  EXPECT_EQ(game.store().ReadInt("check_y"), 0);
  EXPECT_EQ(game.text("place"), "0");
  EXPECT_TRUE(game.http.sent().empty());
  // Mined meanwhile and reopened before a name was accepted: back to 100.
  game.store().WriteFloat("balance", 140.0f);
  // "Tutorial" is still 0 because no name was accepted, so the whole first-run reset happens
  // again.
  open();
  EXPECT_EQ(game.store().ReadFloat("balance"), 100.0f);
}

TEST_F(ServerTest, TakenNameKeepsThePanelAndWritesNothing) {
  open();
  ASSERT_FALSE(game.type("name_in", "neo"));
  ASSERT_FALSE(game.tap("confirm"));
  EXPECT_EQ(game.text("status"), "Wait...");
  EXPECT_EQ(bodies("/find_user.php"), Strings{"name=neo"});
  // Only "True" with a capital T means the name is taken; the next test has "true" accepted.
  game.http.reply("/find_user.php", "True");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("status"), "This name is already exsisted");
  // With "Tutorial" left at 0 the next opening is a first run again and shows the panel. The name
  // is stored only on acceptance, so a refused one leaves no trace.
  EXPECT_EQ(game.store().ReadInt("Tutorial"), 0);
  EXPECT_EQ(game.store().ReadString("name"), "");
  EXPECT_EQ(screen(), 1);
  EXPECT_TRUE(game.log.has("True"));
}

TEST_F(ServerTest, AnyOtherAnswerAcceptsTheNameRegistersOnceAndLeaves) {
  for (const char* reply : {"False", "", "true"}) {
    // Makes each pass a first run. Otherwise the pass before would have left "Tutorial" at 1 and
    // the panel would not come up.
    game.store().WriteInt("Tutorial", 0);
    game.store().WriteInt("code", 1234567);
    open();
    confirm_name("trinity", reply);
    EXPECT_EQ(game.store().ReadString("name"), "trinity") << reply;
    EXPECT_EQ(game.store().ReadInt("Tutorial"), 1);
    // Acceptance replaces the 9999 that the first-run opening wrote to "timerad" with 28.
    EXPECT_EQ(game.store().ReadFloat("timerad"), 28.0f);
    EXPECT_EQ(screen(), 2);
  }
  // The panel reset "check_y" at each opening, so each of the three confirmed names was the first.
  EXPECT_EQ(bodies("/Users/GetEmail.php"), Strings(3, "username=trinity&email=null&code=1234567"));
}

// "check_y" counts accepted names, and the registration goes out only when it rises from 0 to 1.
// The second name takes it to 2, so it is accepted but sends no further registration.
TEST_F(ServerTest, SecondConfirmationInTheSameInstallSendsNoSecondRegistration) {
  open();
  confirm_name("morpheus", "False");
  EXPECT_EQ(game.store().ReadInt("check_y"), 1);
  // The panel is shown again by the editor without a first-run reset (Tutorial is 1 now).
  ASSERT_FALSE(game.open(1));
  game.object("panel")->set_shown(true);
  confirm_name("morpheus2", "False");
  EXPECT_EQ(game.store().ReadInt("check_y"), 2);
  EXPECT_EQ(bodies("/Users/GetEmail.php").size(), 1u);
}

// A name that reaches `name` some other way than the limited field (the screen file sets it) is
// still held to the server's limit: one byte over is refused without asking.
TEST_F(ServerTest, NameOverTheServersLimitIsRefusedWithoutAsking) {
  // Tries both sides of the limit: one byte over is refused, and exactly the limit is sent. The
  // long name has to come first, since sent messages pile up over both passes and the check for an
  // empty list would otherwise see the accepted one.
  for (const std::size_t bytes : {kMaxNameBytes + 1, kMaxNameBytes}) {
    const std::string name(bytes, 'n');
    // The fields leave out "Inputfield" and set "name" directly, so the name arrives without
    // passing through the edit handler and only the confirm step can stop it.
    auto e = game.load(screen_json(R"({"id": "srv", "type": "Server", "fields": {
        "name": ")" + name + R"(", "text": "status", "Panel": "panel", "scene": 2}})",
                                   kServerObjects));
    ASSERT_FALSE(e) << *e;
    ASSERT_FALSE(game.open(1));
    ASSERT_FALSE(game.tap("confirm"));
    if (bytes > kMaxNameBytes) {
      EXPECT_EQ(game.text("status"), "That name is too long");
      EXPECT_TRUE(bodies("/find_user.php").empty());
    } else {
      EXPECT_EQ(bodies("/find_user.php"), Strings{"name=" + name});
    }
  }
}

TEST_F(ServerTest, NameCheckErrorLogsTheEmptyReplyThenTheErrorAndSaysWhy) {
  open();
  ASSERT_FALSE(game.type("name_in", "neo"));
  ASSERT_FALSE(game.tap("confirm"));
  game.http.fail("/find_user.php", "timeout");
  game.frames(1, 0.1f);
  const auto& lines = game.log.lines();
  // Guards the index below: with fewer than two lines the unsigned subtraction would wrap around.
  ASSERT_GE(lines.size(), 2u);
  // The reply is logged before the outcome is looked at, so a request that got no answer leaves an
  // empty line ahead of its error.
  EXPECT_EQ(lines[lines.size() - 2], "");
  EXPECT_EQ(lines.back(), std::string(kRussianErrorPrefix) + "timeout");
  // Not a "Wait..." that never ends: no answer came, and the player is told.
  EXPECT_EQ(game.text("status"), "No connection to the server: choosing a name needs it");
  EXPECT_EQ(game.store().ReadInt("Tutorial"), 0);
  // An answer with an error status: the server is there; asking again may do.
  ASSERT_FALSE(game.tap("confirm"));
  game.http.reply("/find_user.php", "busy", 500);
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("status"), "Try again");
  // A new name takes the message away.
  ASSERT_FALSE(game.type("name_in", "neo2"));
  EXPECT_EQ(game.text("status"), "");
}

// With "Tutorial" at 1 the opening skips the panel, shows the stored place at once and sends the
// leaderboard message; the reply then replaces 40 with 17 in both store and text.
TEST_F(ServerTest, NamedPlayerSendsTheLeaderboardMessageAndShowsThePlace) {
  game.store().WriteInt("Tutorial", 1);
  game.store().WriteString("name", "neo");
  // 1.03125 is exact as a float and lies halfway between 1.0312 and 1.0313. The message has four
  // decimals, ends on the even digit and uses the locale's comma, hence "1,0312".
  game.store().WriteFloat("profit_information", 1.03125f);
  game.store().WriteInt("Leaderboard", 40);
  game.locale.set(',');
  open();
  EXPECT_FALSE(game.object("panel")->shown());
  EXPECT_EQ(game.text("place"), "40");
  EXPECT_EQ(bodies("/Leaderboard/Leaderboard_.php"), Strings{"name=neo&money=1,0312&tutorial=1"});
  game.http.reply("/Leaderboard/Leaderboard_.php", "17");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("Leaderboard"), 17);
  EXPECT_EQ(game.text("place"), "17");
}

TEST_F(ServerTest, LeaderboardReplyReadings) {
  struct Case {
    const char* reply;
    std::int32_t place;
  };
  // An empty reply gives the fixed place 2890, blanks around a number are ignored, and text that
  // is no number keeps the stored place and is logged.
  for (const Case& c : {Case{"", 2890}, Case{" 12\n", 12}, Case{"twelve", 40}}) {
    game.store().WriteInt("Tutorial", 1);
    // Put back to 40 on each pass, so that in the last case an untouched place can be told from
    // the 12 written just before.
    game.store().WriteInt("Leaderboard", 40);
    game.store().WriteString("name", "neo");
    open();
    // The reply writes "name" back from the flow even when the place cannot be read.
    game.store().WriteString("name", "changed meanwhile");
    game.http.reply("/Leaderboard/Leaderboard_.php", c.reply);
    game.frames(1, 0.1f);
    EXPECT_EQ(game.store().ReadInt("Leaderboard"), c.place) << c.reply;
    EXPECT_EQ(game.store().ReadString("name"), "neo") << c.reply;
  }
  EXPECT_TRUE(game.log.has("Unreadable reply from /Leaderboard/Leaderboard_.php: twelve"));
}

// Owning "pc1" stands in for having named oneself. The opening only sets "Tutorial" to 1, leaving
// the balance of 7 alone, and sends nothing. The next opening takes the named player's path, with
// the name still empty.
TEST_F(ServerTest, OwnerOfTheFirstComputerSkipsThePanelAndIsPlacedAtTheNextOpening) {
  game.store().WriteInt("pc1", 1);
  game.store().WriteFloat("balance", 7.0f);
  open();
  EXPECT_FALSE(game.object("panel")->shown());
  EXPECT_EQ(game.store().ReadInt("Tutorial"), 1);
  EXPECT_EQ(game.store().ReadFloat("balance"), 7.0f);
  EXPECT_TRUE(bodies("/Leaderboard/Leaderboard_.php").empty());
  open();
  EXPECT_EQ(bodies("/Leaderboard/Leaderboard_.php"), Strings{"name=&money=0&tutorial=1"});
}

// --- Inf: the state report ------------------------------------------------------------------

TEST_F(AccountTest, StateReportWaitsForTheAcknowledgement) {
  open_with(R"({"id": "inf", "type": "Inf"})");
  // A second opening shows that the report is held back by the missing acknowledgement and not
  // just put off by one visit.
  open_with(R"({"id": "inf", "type": "Inf"})");
  EXPECT_TRUE(game.http.sent().empty());
}

// Values sit at places matching their tier number, so a shifted list would show: the 2 for PC10 is
// tenth in its list. Levels are reported for tiers that are not owned too, as PC10 is not.
TEST_F(AccountTest, StateReportCarriesEveryFlagAndLevel) {
  PrefStore& st = game.store();
  st.WriteInt("TutorialEmail", 1);
  st.WriteInt("code", 7654321);
  st.WriteInt("pc1", 1);
  st.WriteInt("pc2", 1);
  st.WriteInt("pc20", 1);
  st.WriteInt("house1", 1);
  st.WriteInt("house4", 1);  // not reported
  st.WriteInt("CPU_upgrade_PC1", 5);
  st.WriteInt("Mother_Board_upgrade_PC2", 3);
  st.WriteInt("Power_Supply_upgrade_PC20", 1);
  st.WriteInt("Graphic_Card_upgrade_PC10", 2);
  st.WriteInt("balancedollars", -40);
  st.WriteFloat("balance", 0.5f);
  // A float is written with seven significant digits, so 12345678 becomes 1.234568E+07, here with
  // the locale's comma.
  st.WriteFloat("profitsec", 12345678.0f);
  game.locale.set(',');
  open_with(R"({"id": "inf", "type": "Inf"})");
  const std::string zeros17 = "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0";
  // Twenty computer flags (1, 1, seventeen zeros, 1), then after the star the flags of houses 1 to
  // 3.
  const std::string pc = "1-1-" + zeros17 + "-1*-1-0-0*";
  const std::string cpu = "5-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0";
  const std::string mb = "0-3-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0";
  const std::string ps = "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-1";
  const std::string gc = "0-0-0-0-0-0-0-0-0-2-0-0-0-0-0-0-0-0-0-0";
  EXPECT_EQ(bodies("/Users/AddUser.php"),
            Strings{"code=7654321&pc=" + pc + "&upgrades=CPU " + cpu + " motherboard " + mb +
                    " powersupply " + ps + " graphiccard " + gc +
                    "*&money=-40*&bitcoin=0,5*&profit=1,234568E+07"});
  game.http.fail("/Users/AddUser.php", "500 Internal Server Error");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has("Error: 500 Internal Server Error"));
}

// --- GetInformationOnce: the one-time information report ------------------------------------

class InformationTest : public AccountTest {
 protected:
  void open() { open_with(R"({"id": "info", "type": "GetInformationOnce"})"); }
};

// The exchange has two steps. The component first asks with the code alone, and the full report
// follows only if the answer is not "1".
TEST_F(InformationTest, AnswerOneMarksTheReportAsHadAndSendsNothingElse) {
  game.store().WriteInt("code", 42);
  open();
  EXPECT_EQ(bodies("/Check_inf.php"), Strings{"code=42"});
  game.http.reply("/Check_inf.php", "1");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("Tutorial_Inf"), 1);
  EXPECT_TRUE(bodies("/GetInformationOnce.php").empty());
}

TEST_F(InformationTest, OtherAnswerSendsTheReportOfTheHighestTierAndHouse) {
  PrefStore& st = game.store();
  st.WriteString("name", "neo");
  st.WriteInt("code", 42);
  st.WriteInt("pc1", 1);
  st.WriteInt("pc3", 1);
  st.WriteInt("pc4", 2);  // only 1 counts as owned
  st.WriteInt("house2", 1);
  st.WriteInt("house5", 1);  // houses above 3 are not reported
  st.WriteInt("CPU_upgrade_PC3", 4);
  st.WriteInt("Power_Supply_upgrade_PC3", 3);
  st.WriteInt("Mother_Board_upgrade_PC3", 2);
  st.WriteInt("Graphic_Card_upgrade_PC3", 1);
  // A decoy: the levels come from the highest owned tier, 3, so the expected cpu is 4 and not this
  // 5.
  st.WriteInt("CPU_upgrade_PC1", 5);
  st.WriteFloat("profitsec", 0.25f);
  // Small enough to be written in exponent form, which the body shows as 1E-05.
  st.WriteFloat("balance", 0.00001f);
  st.WriteInt("balancedollars", 300);
  st.WriteInt("fanupgrade", 2);
  st.WriteInt("fan_timer", 7200);
  st.WriteFloat("profitold", 1.5f);
  open();
  game.http.reply("/Check_inf.php", "0");
  game.frames(1, 0.1f);
  EXPECT_EQ(bodies("/GetInformationOnce.php"),
            Strings{"name=neo&code=42&profit=0.25&bitcoin=1E-05&balance=300&pc=3&house=2&cpu=4&"
                    "power=3&motherboard=2&graphic=1&fanupgrade=2&fan_timer=7200&profitold=1.5"});
  game.http.fail("/GetInformationOnce.php", "404 Not Found");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has(std::string(kFixedErrorPrefix) + "404 Not Found"));
}

TEST_F(InformationTest, NothingOwnedReportsTierAndHouseZero) {
  open();
  // An empty answer counts as "not 1", so the report still goes out, with zeros where nothing is
  // owned.
  game.http.reply("/Check_inf.php", "");
  game.frames(1, 0.1f);
  EXPECT_EQ(bodies("/GetInformationOnce.php"),
            Strings{"name=&code=0&profit=0&bitcoin=0&balance=0&pc=0&house=0&cpu=0&power=0&"
                    "motherboard=0&graphic=0&fanupgrade=0&fan_timer=0&profitold=0"});
}

// A failed check is not treated as an answer other than "1", so it does not lead on to the report.
TEST_F(InformationTest, CheckErrorIsLoggedAndStops) {
  open();
  game.http.fail("/Check_inf.php", "refused");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has("Error: refused"));
  EXPECT_TRUE(bodies("/GetInformationOnce.php").empty());
}

// --- System_Information: client report and version check ------------------------------------

TEST_F(AccountTest, ClientReportCarriesTheVersionAndBothClocks) {
  game.store().WriteInt("code", 42);
  // This is the local time. With the offset of 180 minutes UTC is three hours earlier, 17:25:38,
  // which goes into `data_reg`, while `ip` carries the local 20:25:38. Day 22 cannot be taken for
  // a month, so the order of day and month is plain in both forms.
  game.clock.set(CivilTime{2026, 12, 22, 20, 25, 38, 0});
  game.clock.set_utc_offset_minutes(180);
  open_with(R"({"id": "sys", "type": "System_Information"})");
  EXPECT_EQ(bodies("/System_inf.php"),
            Strings{"code=42&data_reg=12/22/2026 5:25:38 PM&version=3.9&ip=12/22/2026 8:25:38 PM"});
  // A day-first locale writes both clocks its own way, the UTC one included.
  game.clock.set_day_first_text(true);
  open_with(R"({"id": "sys", "type": "System_Information"})");
  EXPECT_EQ(bodies("/System_inf.php").back(),
            "code=42&data_reg=22.12.2026 17:25:38&version=3.9&ip=22.12.2026 20:25:38");
}

// The reply must be exactly "True": another case or a trailing line break keeps the player on the
// screen.
TEST_F(AccountTest, OnlyTrueOpensTheOutdatedVersionScreen) {
  for (const char* reply : {"true", "False", "True\n"}) {
    open_with(R"({"id": "sys", "type": "System_Information"})");
    game.http.reply("/System_inf.php", reply);
    game.frames(1, 0.1f);
    EXPECT_EQ(screen(), 1) << reply;
  }
  open_with(R"({"id": "sys", "type": "System_Information"})");
  game.http.reply("/System_inf.php", "True");
  game.frames(1, 0.1f);
  EXPECT_EQ(screen(), 75);
}

// --- Check_Internet: the connection watchdog ------------------------------------------------

TEST_F(AccountTest, WatchdogAsksAfterTwoSecondsThenEverySecondAndLeavesOnTheFirstError) {
  game.store().WriteInt("code", 9);
  game.store().WriteInt("Tutorial", 1);
  open_with(R"({"id": "net", "type": "Check_Internet", "fields": {"Level": 2}})");
  // Nineteen frames of 0.1 s make 1.9 s, just short of the first check; the twentieth reaches 2 s.
  // Ten more bring the second check, although the first has had no answer yet.
  game.frames(19, 0.1f);
  EXPECT_TRUE(bodies("/Check_Connection.php").empty());
  game.frames(1, 0.1f);
  EXPECT_EQ(bodies("/Check_Connection.php"), Strings{"code=9"});
  game.frames(10, 0.1f);
  EXPECT_EQ(bodies("/Check_Connection.php").size(), 2u);
  // Replies are not used; the second check fails and the player leaves.
  game.http.reply("/Check_Connection.php", "whatever");
  game.http.fail("/Check_Connection.php", "Could not connect to server");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has("Error: Could not connect to server"));
  EXPECT_EQ(screen(), 2);
}

// "Tutorial" is still 0, so the error is logged but the player stays on the screen.
TEST_F(AccountTest, WatchdogLeavesAFirstRunPlayerTypingTheirName) {
  game.store().WriteInt("code", 9);
  open_with(R"({"id": "net", "type": "Check_Internet", "fields": {"Level": 2}})");
  game.frames(20, 0.1f);
  game.http.fail("/Check_Connection.php", "Could not connect to server");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has("Error: Could not connect to server"));
  EXPECT_EQ(screen(), 1);
  // Named now: the next error sends the player to the no-connection screen.
  game.store().WriteInt("Tutorial", 1);
  // Time for another check: the watchdog goes on asking after an error it did not leave on, and
  // looks at "Tutorial" afresh when the next one comes.
  game.frames(10, 0.1f);
  game.http.fail("/Check_Connection.php", "Could not connect to server");
  game.frames(1, 0.1f);
  EXPECT_EQ(screen(), 2);
}

// --- Reenter: the re-entry form --------------------------------------------------------------

constexpr const char* kReenterObjects =
    R"({"id": "word", "kind": "input", "on_edit": "re.Email"}, {"id": "scores", "kind": "text"},
       {"id": "go", "kind": "button", "on_tap": "re.Check"},
       {"id": "restart", "kind": "button", "on_tap": "re.Click"})";
// Typing reaches Email, the "go" button Check and the "restart" button Click; the answer is shown
// in "scores".
constexpr const char* kReenter =
    R"({"id": "re", "type": "Reenter", "fields": {"Inputfield": "word", "ScoresText": "scores"}})";

TEST_F(AccountTest, ReentryOkLiftsToBanStateOneAndGoesToTheStartScreen) {
  game.store().WriteInt("code", 77);
  open_with(kReenter, kReenterObjects);
  // The ampersand would split the form in two if it were sent raw. The body is compared after
  // decoding, so one `em` field holding "a b&c" shows it was escaped on the way.
  ASSERT_FALSE(game.type("word", "a b&c"));
  ASSERT_FALSE(game.tap("go"));
  EXPECT_EQ(bodies("/Users/Regular.php"), Strings{"code=77&em=a b&c"});
  EXPECT_TRUE(game.log.has("a b&c"));
  game.http.reply("/Users/Regular.php", "ok");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("ban"), 1);
  EXPECT_EQ(screen(), 0);
  EXPECT_TRUE(game.log.has("ok"));
}

TEST_F(AccountTest, ReentryRefusedSaysTryAgain) {
  open_with(kReenter, kReenterObjects);
  ASSERT_FALSE(game.tap("go"));
  // Only the lower-case "ok" lifts the ban state. Nothing was typed here, and the form is sent all
  // the same.
  game.http.reply("/Users/Regular.php", "OK");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("scores"), "Try again");
  EXPECT_EQ(game.store().ReadInt("ban"), 0);
  EXPECT_EQ(screen(), 1);
  ASSERT_FALSE(game.tap("go"));
  game.http.fail("/Users/Regular.php", "timeout");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has(std::string(kRussianErrorPrefix) + "timeout"));
}

// Clearing "TutorialEmail" is what makes SendEmail ask again the next time it opens.
TEST_F(AccountTest, RestartControlAsksForTheAcknowledgementAgain) {
  game.store().WriteInt("TutorialEmail", 1);
  open_with(kReenter, kReenterObjects);
  ASSERT_FALSE(game.tap("restart"));
  EXPECT_EQ(game.store().ReadInt("TutorialEmail"), 0);
  EXPECT_EQ(screen(), 0);
}

}  // namespace
}  // namespace homerig::testing
