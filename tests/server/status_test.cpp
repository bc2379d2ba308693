#include "server_fixture.h"

namespace homerig {
namespace {

using StatusTest = ServerTest;

TEST_F(StatusTest, BansSanctionsAndAdsAreWhatTheOperatorSet) {
  make_player(1234567, "a");
  EXPECT_EQ(ok("/Users/Ban.php", "code=1234567", "a"), "0");
  EXPECT_EQ(ok("/Users/Solution.php", "code=1234567", "a"), "0");
  EXPECT_EQ(ok("/Get_Ads.php", "code=1234567", "a"), "0");
  admin({"ban", "1234567", "2"});
  admin({"sanction", "1234567", "4"});
  admin({"ads-off", "1234567", "1"});
  EXPECT_EQ(ok("/Users/Ban.php", "code=1234567", "a"), "2");
  EXPECT_EQ(ok("/Users/Solution.php", "code=1234567", "a"), "4");
  EXPECT_EQ(ok("/Get_Ads.php", "code=1234567", "a"), "1");
  EXPECT_EQ(ok("/Users/Ban_real.php", "check=5", ""), "0");
}

// A fresh install asks for its sanction while its code's first message may still be on the way:
// a code nobody holds has none, and asking creates nothing. A held code stays its owner's.
TEST_F(StatusTest, SanctionOfACodeNobodyHoldsIsNone) {
  EXPECT_EQ(ok("/Users/Solution.php", "code=7654321", "fresh"), "0");
  EXPECT_FALSE(player(7654321).has_value());
  make_player(7654321, "fresh");
  admin({"sanction", "7654321", "3"});
  EXPECT_EQ(ok("/Users/Solution.php", "code=7654321", "fresh"), "3");
  EXPECT_EQ(post("/Users/Solution.php", "code=7654321", "other").status, 403);
}

TEST_F(StatusTest, NetworkChoiceIsAGetOfTheSetting) {
  EXPECT_EQ(ok("/OpenAd.php", "", ""), "0");
  admin({"ads-network", "1"});
  EXPECT_EQ(ok("/OpenAd.php", "", ""), "1");
  EXPECT_EQ(router_.find("/OpenAd.php")->method, HttpMethod::Get);
}

TEST_F(StatusTest, CourseIsTheSettingAndDriftsOnlyWhenTurnedOn) {
  EXPECT_EQ(ok("/OpenCourse.php", "Course=Course", ""), "1000");
  admin({"course", "1500"});
  EXPECT_EQ(ok("/OpenCourse.php", "Course=Course", ""), "1500");
  admin({"course-drift", "10", "24"});
  now_ = 6 * 3600;  // a quarter of the period: the top of the swing
  EXPECT_EQ(ok("/OpenCourse.php", "Course=Course", ""), "1650");
  now_ = 18 * 3600;
  EXPECT_EQ(ok("/OpenCourse.php", "Course=Course", ""), "1350");
}

TEST_F(StatusTest, AdminVerbsRefuseBadArguments) {
  make_player(1234567, "a");
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"ban", "1234567"},
                                             {"ban", "x", "1"},
                                             {"ban", "7654321", "1"},
                                             {"ads-off", "1234567", "2"},
                                             {"course", "-5"},
                                             {"friend", "add", "1234567", "1234567"},
                                             {"friend", "add", "1234567", "42"},
                                             {"course-drift", "101", "1"},
                                             {"nonsense"},
                                             {}}) {
    EXPECT_FALSE(run_admin_verb(*storage_, words).ok) << (words.empty() ? "" : words[0]);
  }
  EXPECT_EQ(player(1234567)->ban, 0);
  const auto shown = run_admin_verb(*storage_, {"player", "1234567"});
  EXPECT_TRUE(shown.ok);
  EXPECT_NE(shown.text.find("code 1234567"), std::string::npos);
}

TEST_F(StatusTest, EveryEndpointOfTheGameIsRouted) {
  for (const char* path : {"/CheckEm.php",
                           "/Users/GetEmail.php",
                           "/find_user.php",
                           "/Leaderboard/Leaderboard_.php",
                           "/Users/AddUser.php",
                           "/Users/Regular.php",
                           "/Check_Connection.php",
                           "/Check_inf.php",
                           "/GetInformationOnce.php",
                           "/System_inf.php",
                           "/bitcoin.php",
                           "/Cpu.php",
                           "/MotherBoard.php",
                           "/Power.php",
                           "/GraphicCard.php",
                           "/Dollars.php",
                           "/Fantimer.php",
                           "/Fanupgrade.php",
                           "/Pc.php",
                           "/House.php",
                           "/Profitsec.php",
                           "/ProfitOld.php",
                           "/House_debit.php",
                           "/House_debit_int.php",
                           "/House_debit_time.php",
                           "/Pc_debit.php",
                           "/Pc_debit_int.php",
                           "/Pc_debit_time.php",
                           "/Salary.php",
                           "/Salary_cost.php",
                           "/Salary_money.php",
                           "/Score.php",
                           "/Time_work.php",
                           "/OpenProfit.php",
                           "/OpenCourse.php",
                           "/GetAll.php",
                           "/Get_Money_Bit.php",
                           "/Get_Bit.php",
                           "/Get_housedebit.php",
                           "/Get_pcdebit.php",
                           "/Get_House_balance.php",
                           "/Get_PC_Up_money_profit.php",
                           "/Get_Profit_ProfitNew_Cooler.php",
                           "/Get_Score.php",
                           "/Get_Work.php",
                           "/Users/Solution.php",
                           "/Users/Ban.php",
                           "/Users/Ban_real.php",
                           "/time_old_send.php",
                           "/times.php",
                           "/daily_t.php",
                           "/daily_r.php",
                           "/Leaderboard/Leaderboard.php",
                           "/Health_Player.php",
                           "/friends_list.php",
                           "/Name.php",
                           "/Delete_Friend.php",
                           "/Leaderboard/His_Place.php",
                           "/Send_money.php",
                           "/friends_check.php",
                           "/friends_Comp.php",
                           "/Stop_Comp.php",
                           "/Leaderboard/His_Friends_Lead.php",
                           "/Leaderboard/Places/Place.php",
                           "/Leaderboard/Next_place.php",
                           "/Leaderboard/date.php",
                           "/Get_Ads.php",
                           "/OpenAd.php",
                           "/Company_status.php",
                           "/Company_profit.php",
                           "/Company_people.php",
                           "/Company_capital.php",
                           "/Company_place.php",
                           "/Worker_profit.php",
                           "/Worker_salary.php",
                           "/Worker_online.php",
                           "/Worker_pc.php",
                           "/Battle.php"}) {
    EXPECT_NE(router_.find(path), nullptr) << path;
  }
  EXPECT_EQ(router_.routes().size(), 78u);
}

}  // namespace
}  // namespace homerig
