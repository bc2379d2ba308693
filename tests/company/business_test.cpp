// The company: the router that asks the server for the status, the registration with its name
// check, the home tick with its downloads and the capital accrual, the ranking and the workers.
// No company flow reads or writes the dollar balance.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/money_support.h"
#include "wire/index.h"

namespace homerig {
namespace {

using money_test::now_stamp;
using money_test::sent_paths;
using money_test::sent_to;

// These must equal the "index" values in screens(), and the scene_ fields there point at them by
// number. The check_scene values are a separate numbering: the home is screen 2 but check_scene 1,
// the worker screen 6 but check_scene 5.
constexpr int kRouter = 1, kHome = 2, kRegister = 3, kRanking = 4, kWorkers = 5, kWorker = 6;

// One document with all six screens, so a test can follow a flow from one to the next. Only the
// ten places and the ten workers are generated; the rest is written out.
std::string screens() {
  std::string ranking_labels, ranking_fields, worker_controls, worker_components;
  const char* words[] = {"One", "Two",   "Three", "Four", "Five",
                         "Six", "Seven", "Eight", "Nine", "Ten"};
  // Labels, buttons and components are whole array elements, so they take a comma from the second
  // on. The ranking fields follow check_scene in the same object, so each one starts with its
  // comma: n = 2 adds , "Two": "place2".
  for (int n = 1; n <= 10; ++n) {
    const std::string p = "place" + std::to_string(n);
    ranking_labels +=
        (n > 1 ? ", " : "") + std::string(R"({"id": ")") + p + R"(", "kind": "text"})";
    ranking_fields += R"(, ")" + std::string(words[n - 1]) + R"(": ")" + p + R"(")";
    const std::string w = std::to_string(n);
    worker_controls += (n > 1 ? ", " : "") + std::string(R"({"id": "worker)") + w +
                       R"(", "kind": "button", "on_tap": "w)" + w + R"(.Scene_People"})";
    // Each worker button has a component of its own that carries its number twice, as the value of
    // "people" and in the name of the scene field: worker 7 gets "people": 7 and "scene_people7":
    // 6, which leads to the worker screen.
    worker_components += (n > 1 ? ", " : "") + std::string(R"({"id": "w)") + w +
                         R"(", "type": "Business", "fields": {"check_scene": 7, "people": )" + w +
                         R"(, "scene_people)" + w + R"(": 6, "Button": "worker)" + w + R"("}})";
  }
  return std::string(R"({"screens": [
  {"index": 1, "name": "router", "objects": [],
   "components": [{"id": "b", "type": "Business", "fields": {"check_scene": 0, "scene_1": 2,
     "scene_2": 3}}]},
  {"index": 2, "name": "home", "objects": [
     {"id": "people", "kind": "text"}, {"id": "profit", "kind": "text"},
     {"id": "capital", "kind": "text"}, {"id": "company_name", "kind": "text"},
     {"id": "home_logo1", "kind": "image"}, {"id": "home_logo2", "kind": "image"},
     {"id": "home_logo3", "kind": "image", "visible": false},
     {"id": "home_logo4", "kind": "image"}, {"id": "home_logo5", "kind": "image"}],
   "components": [{"id": "b", "type": "Business", "fields": {"check_scene": 1,
     "People": "people", "Profit": "profit", "Capital": "capital", "Name": "company_name",
     "Logo1": "home_logo1", "Logo2": "home_logo2", "Logo3": "home_logo3",
     "Logo4": "home_logo4", "Logo5": "home_logo5"}}]},
  {"index": 3, "name": "register", "objects": [
     {"id": "logo1", "kind": "image", "visible": false},
     {"id": "logo2", "kind": "image", "visible": false},
     {"id": "logo3", "kind": "image", "visible": false},
     {"id": "logo4", "kind": "image", "visible": false},
     {"id": "logo5", "kind": "image", "visible": false},
     {"id": "left", "kind": "button", "on_tap": "b.Select_Image_Left"},
     {"id": "right", "kind": "button", "on_tap": "b.Select_Image_Right"},
     {"id": "name", "kind": "input", "on_edit": "b.Company_Name"},
     {"id": "next", "kind": "button", "on_tap": "b.Next"},
     {"id": "message", "kind": "text"}],
   "components": [{"id": "b", "type": "Business", "fields": {"check_scene": 3, "scene_1": 2,
     "Logo1": "logo1", "Logo2": "logo2", "Logo3": "logo3", "Logo4": "logo4", "Logo5": "logo5",
     "field": "name", "text": "message"}}]},
  {"index": 4, "name": "ranking", "objects": [)") +
         ranking_labels + R"(],
   "components": [{"id": "b", "type": "Business", "fields": {"check_scene": 4)" +
         ranking_fields + R"(}}]},
  {"index": 5, "name": "workers", "objects": [)" +
         worker_controls + R"(], "components": [)" + worker_components + R"(]},
  {"index": 6, "name": "worker", "objects": [
     {"id": "wp", "kind": "text"}, {"id": "ws", "kind": "text"}, {"id": "wo", "kind": "text"},
     {"id": "wc", "kind": "text"}],
   "components": [{"id": "b", "type": "Business", "fields": {"check_scene": 5,
     "WorkerProfit": "wp", "WorkerSalary": "ws", "WorkerOnline": "wo", "WorkerPc": "wc"}}]}]})";
}

// Loads the screens on a clock set to a known time, with a player code and a dollar balance in the
// store. Each test then fills in the company keys it needs before it opens a screen, since some
// are read as the screen opens.
class BusinessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game.clock.set(money_test::kNoon);
    ASSERT_FALSE(game.load(screens()));
    st.WriteInt("code", 1234567);
    // An arbitrary balance that TearDown expects to find unchanged.
    st.WriteInt("balancedollars", 777);
  }
  void TearDown() override {
    // Whatever the company did, it left the dollars alone.
    EXPECT_EQ(st.ReadInt("balancedollars"), 777);
    // Nothing about dollars may have gone to the server either.
    EXPECT_TRUE(sent_to(game, "/Dollars.php").empty());
  }
  // A failed ASSERT leaves only this helper, so the calling test would run on with the failure
  // recorded.
  void open(int index) { ASSERT_FALSE(game.open(index)); }
  // Queues the answer and runs one frame of zero length: the reply is handled, yet no game time
  // passes, so the one-second home tick cannot fire in between.
  void reply(const char* path, const char* text, int status = 200) {
    game.http.reply(path, text, status);
    game.frames(1, 0.0f);
  }
  int screen() { return game.runtime().current_index(); }
  // Must stay declared before st, which is bound to this game's store during construction.
  HeadlessGame game;
  PrefStore& st = game.store();
};

// --- the router ------------------------------------------------------------------------------

TEST_F(BusinessTest, TheRouterFollowsAStoredStatusWithoutAsking) {
  // Status 1 leads to the screen in scene_1 and status 2 to the one in scene_2. Both moves are
  // complete when open() returns, with no frame run.
  st.WriteInt("status", 1);
  open(kRouter);
  EXPECT_EQ(screen(), kHome);
  st.WriteInt("status", 2);
  open(kRouter);
  EXPECT_EQ(screen(), kRegister);
  EXPECT_TRUE(sent_to(game, "/Company_status.php").empty());
}

// One server answer to the status question and what it leaves behind. The name becomes part of the
// test's name, so it may hold only letters and digits.
struct StatusCase {
  const char* name;
  const char* reply;
  int http_status;
  std::int32_t stored;  // "status" afterwards
  int screen;
};

class RouterAsks : public BusinessTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(RouterAsks, WhenNoStatusIsStored) {
  const StatusCase& c = GetParam();
  open(kRouter);
  // The question goes out on opening, once, with the player's code as its only field.
  EXPECT_EQ(sent_to(game, "/Company_status.php"), (std::vector<Form>{{{"code", "1234567"}}}));
  reply("/Company_status.php", c.reply, c.http_status);
  EXPECT_EQ(st.ReadInt("status"), c.stored);
  EXPECT_EQ(screen(), c.screen);
}

// A line end after the number does no harm: "2\n" is stored as 2. A number without a screen is
// stored and the router stays where it is, while text or a refused request leaves the status at 0,
// as if never asked.
INSTANTIATE_TEST_SUITE_P(
    Replies, RouterAsks,
    ::testing::Values(StatusCase{"WithACompany", "1", 200, 1, kHome},
                      StatusCase{"WithoutACompany", "2\n", 200, 2, kRegister},
                      StatusCase{"AnotherNumberIsKeptButGoesNowhere", "7", 200, 7, kRouter},
                      StatusCase{"NotANumber", "yes", 200, 0, kRouter},
                      StatusCase{"Refused", "", 403, 0, kRouter}),
    [](const ::testing::TestParamInfo<StatusCase>& p) { return std::string(p.param.name); });

// A request that never reached the server, unlike the 403 above: the log line is the prefix
// followed by the transport's own error text.
TEST_F(BusinessTest, ARouterErrorIsLoggedWithThePrefix) {
  open(kRouter);
  game.http.fail("/Company_status.php", "no network");
  game.frames(1, 0.0f);
  EXPECT_TRUE(game.log.has("Произошла ошибка: no network"));
  EXPECT_EQ(screen(), kRouter);
}

// --- the registration ------------------------------------------------------------------------

TEST_F(BusinessTest, TheLogosCycleBothWaysAndTheShownOneIsStored) {
  open(kRegister);
  game.frames(1, 0.0f);
  EXPECT_TRUE(game.object("logo1")->shown());
  EXPECT_EQ(st.ReadInt("logo"), 1);
  // Left from the first logo wraps round to the fifth.
  ASSERT_FALSE(game.tap("left"));
  game.frames(1, 0.0f);
  EXPECT_EQ(st.ReadInt("logo"), 5);
  EXPECT_TRUE(game.object("logo5")->shown());
  EXPECT_FALSE(game.object("logo1")->shown());
  // From logo 5 the first tap right wraps to 1, and six taps make a full round and wrap once more.
  // After each one exactly one picture may be visible, and its number is the one stored.
  for (int expected : {1, 2, 3, 4, 5, 1}) {
    ASSERT_FALSE(game.tap("right"));
    game.frames(1, 0.0f);
    EXPECT_EQ(st.ReadInt("logo"), expected);
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(game.object("logo" + std::to_string(n))->shown(), n == expected);
  }
}

// Next does not register at once. It first asks whether the name is taken, and only the answer to
// that decides if the registration request is sent.
TEST_F(BusinessTest, ATakenNameShowsTheMessageAndRegistersNothing) {
  open(kRegister);
  ASSERT_FALSE(game.type("name", "Rigs Inc"));
  // The name is stored as it is typed, before Next is tapped.
  EXPECT_EQ(st.ReadString("company_name"), "Rigs Inc");
  ASSERT_FALSE(game.tap("next"));
  EXPECT_EQ(sent_to(game, "/Leaderboard/Leaderboard.php"),
            (std::vector<Form>{{{"name", "Rigs Inc"}}}));
  reply("/Leaderboard/Leaderboard.php", "True");
  EXPECT_EQ(game.text("message"), "This name is already exsisted");
  EXPECT_TRUE(sent_to(game, "/Get_House_balance.php").empty());
  EXPECT_EQ(screen(), kRegister);
}

class FreeName : public BusinessTest, public ::testing::WithParamInterface<const char*> {};

// Only the exact "True" means taken.
TEST_P(FreeName, IsRegisteredAndTheRouterThenLeadsHome) {
  open(kRegister);
  // Two taps before a single frame both count: logo 1 becomes 3, the number sent with the
  // registration below.
  ASSERT_FALSE(game.tap("right"));
  ASSERT_FALSE(game.tap("right"));
  game.frames(1, 0.0f);
  ASSERT_FALSE(game.type("name", "Rigs Inc"));
  ASSERT_FALSE(game.tap("next"));
  reply("/Leaderboard/Leaderboard.php", GetParam());
  EXPECT_EQ(
      sent_to(game, "/Get_House_balance.php"),
      (std::vector<Form>{{{"code", "1234567"}, {"logo", "3"}, {"company_name", "Rigs Inc"}}}));
  // The free name alone moves nothing; the screen changes only when the registration itself is
  // answered.
  EXPECT_EQ(screen(), kRegister);
  reply("/Get_House_balance.php", "1");
  EXPECT_EQ(st.ReadInt("status"), 1);
  EXPECT_EQ(screen(), kHome);
  // The stored status now takes the router home, so the company is not asked to register again.
  open(kRouter);
  EXPECT_EQ(screen(), kHome);
}

// The reply is compared whole, case and line end included, so even "True\n" and an empty body
// count as a free name.
INSTANTIATE_TEST_SUITE_P(Replies, FreeName, ::testing::Values("False", "true", "True\n", ""));

// Nothing is typed here, and the empty name is still sent on both requests. The refusal must leave
// status at 2, or the router would lead to a home without a company.
TEST_F(BusinessTest, ARefusedRegistrationIsLoggedAndTheScreenStays) {
  st.WriteInt("status", 2);
  open(kRegister);
  game.frames(1, 0.0f);
  ASSERT_FALSE(game.tap("next"));
  reply("/Leaderboard/Leaderboard.php", "False");
  EXPECT_EQ(sent_to(game, "/Get_House_balance.php"),
            (std::vector<Form>{{{"code", "1234567"}, {"logo", "1"}, {"company_name", ""}}}));
  reply("/Get_House_balance.php", "company name taken", 409);
  EXPECT_TRUE(game.log.has("Произошла ошибка: 409 Conflict"));
  EXPECT_EQ(st.ReadInt("status"), 2);
  EXPECT_EQ(screen(), kRegister);
  // It may be tried again.
  ASSERT_FALSE(game.tap("next"));
  // A second question shows that the refusal did not leave the flow stuck waiting.
  EXPECT_EQ(sent_to(game, "/Leaderboard/Leaderboard.php").size(), 2u);
}

// --- the home --------------------------------------------------------------------------------

TEST_F(BusinessTest, TheHomeTickFetchesPeopleAndProfitAndReportsTheCapitalBeforeItsAccrual) {
  st.WriteInt("capital", 1000);
  st.WriteInt("profit_business", 240);
  // Two hours back. The tick lands about a second later, which still makes two whole hours: 240 a
  // day is 10 an hour, so 20 is added.
  st.WriteInt("time_business", now_stamp(game) - 2 * 3600);
  open(kHome);
  // 0.9 s: the first tick is due only after a full second, so nothing has been sent. Two more
  // frames pass it.
  game.frames(9, 0.1f);
  EXPECT_TRUE(game.http.sent().empty());
  game.frames(2, 0.1f);
  EXPECT_EQ(sent_paths(game),
            (std::vector<std::string>{"/Company_profit.php", "/Company_people.php",
                                      "/Company_capital.php"}));
  EXPECT_EQ(sent_to(game, "/Company_profit.php"), (std::vector<Form>{{{"code", "1234567"}}}));
  EXPECT_EQ(sent_to(game, "/Company_people.php"), (std::vector<Form>{{{"code", "1234567"}}}));
  // The report carries the 1000 from before the accrual, though the store already holds 1020 by
  // the next check. The new sum goes out with the following tick.
  EXPECT_EQ(sent_to(game, "/Company_capital.php"),
            (std::vector<Form>{{{"code", "1234567"}, {"capital", "1000"}}}));
  EXPECT_EQ(st.ReadInt("capital"), 1020);  // two hours of 10
  game.http.reply("/Company_profit.php", "660");
  game.http.reply("/Company_people.php", "10");
  game.http.reply("/Company_capital.php", "1");
  game.frames(1, 0.0f);
  EXPECT_EQ(st.ReadInt("profit_business"), 660);
  EXPECT_EQ(st.ReadInt("people"), 10);
  EXPECT_EQ(game.text("people"), "10");
  EXPECT_EQ(game.text("profit"), "660");
  EXPECT_EQ(game.text("capital"), "1020");
  // Every second from then on.
  game.frames(10, 0.1f);
  // The second tick adds nothing, as the first one renewed the time stamp and an hour has not
  // passed.
  EXPECT_EQ(sent_to(game, "/Company_capital.php").size(), 2u);
  EXPECT_EQ(sent_to(game, "/Company_capital.php")[1],
            (Form{{"code", "1234567"}, {"capital", "1020"}}));
}

// A reply that is not a number and a failed request both keep the last stored values. The fresh
// time stamp keeps the accrual out of this test.
TEST_F(BusinessTest, UnreadableHomeRepliesWriteNothing) {
  st.WriteInt("people", 3);
  st.WriteInt("profit_business", 360);
  st.WriteInt("time_business", now_stamp(game));
  open(kHome);
  game.frames(11, 0.1f);
  game.http.reply("/Company_profit.php", "lots");
  game.http.fail("/Company_people.php", "timeout");
  game.http.fail("/Company_capital.php", "timeout");
  game.frames(1, 0.0f);
  EXPECT_EQ(st.ReadInt("profit_business"), 360);
  EXPECT_EQ(st.ReadInt("people"), 3);
  EXPECT_TRUE(game.log.has("Произошла ошибка: timeout"));
}

// A marker far below any absence in the table, whose only other negative one is a single day, so
// the two cannot be confused.
constexpr std::int64_t kNever = -1'000'000'000;

// One absence and its effect on a capital of 500. The flag restamped tells whether the tick moves
// the stored time to now; if not, the old stamp has to survive so that the waiting time keeps
// adding up.
struct Accrual {
  const char* name;
  std::int32_t profit;
  std::int64_t away;  // seconds since the last accrual; kNever: none stored
  std::int32_t increase;
  bool restamped;
};

class CapitalAccrual : public BusinessTest, public ::testing::WithParamInterface<Accrual> {};

TEST_P(CapitalAccrual, OnTheFirstTick) {
  const Accrual& a = GetParam();
  st.WriteInt("capital", 500);
  st.WriteInt("profit_business", a.profit);
  // The tick comes one second after the opening.
  const std::int32_t stamp =
      a.away == kNever ? 0 : static_cast<std::int32_t>(now_stamp(game) + 1 - a.away);
  // For kNever the key is left out altogether, as for a company whose capital never grew.
  if (a.away != kNever) st.WriteInt("time_business", stamp);
  open(kHome);
  // A single frame of one second brings exactly the first tick.
  game.frames(1, 1.0f);
  EXPECT_EQ(st.ReadInt("capital"), 500 + a.increase);
  EXPECT_EQ(st.ReadInt("time_business"), a.restamped ? now_stamp(game) : stamp);
}

constexpr std::int64_t kH = 3600, kD = 86400;

// Below an hour nothing happens and the stamp stays. Up to and including one day, whole hours
// count at a 24th of the profit, cut to an integer: 250 gives 10 an hour, so 240 for 24 hours. One
// second more and whole days count at full profit, 250, with at most three of them. A profit of 23
// cuts to 0 an hour, yet the stamp still moves. A stamp in the future changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Absences, CapitalAccrual,
    ::testing::Values(Accrual{"FiveHoursAndAHalf", 240, 5 * kH + kH / 2, 50, true},
                      Accrual{"TwoDaysAndAnHour", 240, 2 * kD + kH, 480, true},
                      Accrual{"TenDaysCountThree", 240, 10 * kD, 720, true},
                      Accrual{"NeverAccruedCountsThreeDays", 240, kNever, 720, true},
                      Accrual{"TwentyThreeADayIsNothingAnHour", 23, 10 * kH, 0, true},
                      Accrual{"UnderAnHourWaits", 240, kH - 1, 0, false},
                      Accrual{"AnHour", 240, kH, 10, true},
                      Accrual{"ADayIsCountedInHours", 250, kD, 240, true},
                      Accrual{"ADayAndASecond", 250, kD + 1, 250, true},
                      Accrual{"ThreeDays", 240, 3 * kD, 720, true},
                      Accrual{"ThreeDaysAndASecond", 240, 3 * kD + 1, 720, true},
                      Accrual{"ClockSetBack", 240, -kD, 0, false}),
    [](const ::testing::TestParamInfo<Accrual>& p) { return std::string(p.param.name); });

// --- the ranking and the workers ------------------------------------------------------------

TEST_F(BusinessTest, TheRankingAsksForTenPlacesInOrderAndShowsEachReply) {
  st.WriteString("first", "1. Old 5 $");
  // The key is spelt "nineth" in the store, and the test has to use the same spelling to reach it.
  st.WriteString("nineth", "9. Nine 1 $");
  open(kRanking);
  // The stored lines are shown at once, before any reply has come.
  EXPECT_EQ(game.text("place1"), "1. Old 5 $");
  EXPECT_EQ(game.text("place9"), "9. Nine 1 $");
  const auto sent = sent_to(game, "/Company_place.php");
  ASSERT_EQ(sent.size(), 10u);
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(sent[index_of(n - 1)], (Form{{"code", "1234567"}, {"place", std::to_string(n)}}));
  // The ten requests share one path, so the replies are told apart by order alone: the first
  // answers place 1, the second place 2.
  game.http.reply("/Company_place.php", "1. Rigs Inc 1200 $");
  game.http.reply("/Company_place.php", " 2. Two 40 $ ");
  // An empty reply is an answer like any other: it replaces the old line of place 9 in the store
  // and on the screen. Spaces around a line are kept too.
  for (int n = 3; n <= 10; ++n) game.http.reply("/Company_place.php", "");
  game.frames(1, 0.0f);
  EXPECT_EQ(st.ReadString("first"), "1. Rigs Inc 1200 $");
  EXPECT_EQ(game.text("place1"), "1. Rigs Inc 1200 $");
  EXPECT_EQ(st.ReadString("second"), " 2. Two 40 $ ");
  EXPECT_EQ(st.ReadString("nineth"), "");
  EXPECT_EQ(game.text("place9"), "");
  EXPECT_EQ(st.ReadString("tenth"), "");
}

// The company's own name and logo on its home, as registered.
TEST_F(BusinessTest, TheHomeShowsTheCompanysNameAndLogo) {
  st.WriteString("company_name", "Rigs Inc");
  st.WriteInt("logo", 3);
  open(kHome);
  EXPECT_EQ(game.text("company_name"), "Rigs Inc");
  // In screens() logo 3 starts hidden and the other four visible, so this passes only if the
  // opening both shows the right one and hides the rest.
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(game.object("home_logo" + std::to_string(n))->shown(), n == 3) << n;
  }
}

// One button a worker hired: the workers screen follows the people the home tick stored.
TEST_F(BusinessTest, TheWorkersScreenListsTheWorkersThereAre) {
  st.WriteInt("people", 3);
  open(kWorkers);
  game.frames(1, 0.0f);
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(game.object("worker" + std::to_string(n))->shown(), n <= 3) << n;
  }
  // tap() gives back an error when it fails, so here a true value is the wanted outcome.
  EXPECT_TRUE(game.tap("worker4")) << "a worker not hired has no screen to open";
  // Hiring while the screen is open: the next frame shows the new button without a reopening.
  st.WriteInt("people", 4);
  game.frames(1, 0.0f);
  EXPECT_TRUE(game.object("worker4")->shown());
  EXPECT_FALSE(game.object("worker5")->shown());
}

TEST_F(BusinessTest, AWorkerControlOpensItsWorkersScreen) {
  // All ten must be hired, or the button of worker 7 would be hidden and could not be tapped.
  st.WriteInt("people", 10);
  open(kWorkers);
  game.frames(1, 0.0f);
  EXPECT_TRUE(game.http.sent().empty());
  ASSERT_FALSE(game.tap("worker7"));
  // The tapped number travels through the store: the button writes it to people_inf, and the
  // worker screen's four requests carry it as their "worker" field.
  EXPECT_EQ(st.ReadInt("people_inf"), 7);
  EXPECT_EQ(screen(), kWorker);
  const std::vector<std::string> paths = sent_paths(game);
  EXPECT_EQ(paths, (std::vector<std::string>{"/Worker_profit.php", "/Worker_salary.php",
                                             "/Worker_online.php", "/Worker_pc.php"}));
  for (const auto& sent : game.http.sent())
    EXPECT_EQ(sent.fields, (Form{{"code", "1234567"}, {"worker", "7"}}));
  game.http.reply("/Worker_profit.php", "700");
  game.http.reply("/Worker_salary.php", "280");
  game.http.reply("/Worker_online.php", "1");
  game.http.reply("/Worker_pc.php", "seven");
  game.frames(1, 0.0f);
  EXPECT_EQ(st.ReadInt("worker_profit"), 700);
  EXPECT_EQ(game.text("wp"), "700");
  EXPECT_EQ(game.text("ws"), "280");
  EXPECT_EQ(game.text("wo"), "1");
  // "seven" is not a number, so nothing is stored and the label stays empty, while the other three
  // replies are shown as usual.
  EXPECT_EQ(st.ReadInt("worker_pc"), 0);
  EXPECT_EQ(game.text("wc"), "");
}

}  // namespace
}  // namespace homerig
