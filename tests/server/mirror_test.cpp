/*
 * Uploads a player's state through the form endpoints and reads it back through single-value
 * downloads, the full restore and mirror(), which looks up a stored field by name. One player
 * owned by install "own" serves the tests, and other installs show which reads are open and that
 * their writes are refused. Several uploads write the same field, so their order within a test
 * decides the values expected.
 */
#include "server_fixture.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

class MirrorTest : public ServerTest {
 protected:
  void SetUp() override { make_player(kCode, "own"); }
  static constexpr int kCode = 1234567;
  // The same code as kCode, written out for the form body; change both together.
  const std::string c = "code=1234567";
};

// Every upload field lands where the matching download reads it.
TEST_P(MirrorTest, UploadsAreReadBackByTheirDownloads) {
  // Later uploads overwrite earlier ones on purpose. Bitcoin goes from 0.1235 to 9.5, dollars from
  // 250 through 260 to 270, and profit from 1.5 to 2.5; the table below expects the last of each.
  ok("/Get_Money_Bit.php", c + "&balance=250&bitcoin=0.1235", "own");
  ok("/Get_housedebit.php", c + "&debit_house=11&Check_House=1&house_time=33", "own");
  ok("/Get_pcdebit.php", c + "&debit_pc=44&Check_PC=2&pc_time=66", "own");
  ok("/Get_Score.php", c + "&score=77", "own");
  ok("/Get_Work.php", c + "&salary_money=81&salary=82&cost_salary=83&time_work=84", "own");
  ok("/Get_Profit_ProfitNew_Cooler.php",
     c + "&fanupgrade=3&fan_timer=7200&profit=1.5&profitold=0.75", "own");
  ok("/Get_PC_Up_money_profit.php",
     c + "&profit=2.5&balance=260&pc=7&cpu=1&power=2&motherboard=3&graphic=4", "own");
  ok("/Get_House_balance.php", c + "&balance=270&house=2", "own");
  ok("/time_old_send.php", c + "&time=123456", "own");
  ok("/times.php", c + "&times=5", "own");
  ok("/OpenProfit.php", "Profit=42.0312&" + c, "own");
  ok("/Get_Bit.php", c + "&bitcoin=9.5", "own");

  struct Case {
    const char* path;
    const char* check;
    const char* reply;
  };
  // Each download is sent with its own check number, and an empty one means the field is left out
  // of the body. /OpenProfit.php appears in both lists: with Profit it stores, without it reads.
  for (const Case& k : {
           Case{"/bitcoin.php", "2", "9.5"},
           Case{"/Dollars.php", "3", "270"},
           Case{"/Profitsec.php", "1", "2.5"},
           Case{"/ProfitOld.php", "2", "0.75"},
           Case{"/Fantimer.php", "4", "7200"},
           Case{"/Fanupgrade.php", "4", "3"},
           Case{"/Pc.php", "4", "7"},
           Case{"/House.php", "5", "2"},
           Case{"/Cpu.php", "6", "1"},
           Case{"/Power.php", "6", "2"},
           Case{"/MotherBoard.php", "6", "3"},
           Case{"/GraphicCard.php", "6", "4"},
           Case{"/House_debit.php", "", "11"},
           Case{"/House_debit_int.php", "", "1"},
           Case{"/House_debit_time.php", "", "33"},
           Case{"/Pc_debit.php", "", "44"},
           Case{"/Pc_debit_int.php", "", "2"},
           Case{"/Pc_debit_time.php", "", "66"},
           Case{"/Salary.php", "", "82"},
           Case{"/Salary_cost.php", "", "83"},
           Case{"/Salary_money.php", "", "81"},
           Case{"/Score.php", "", "77"},
           Case{"/Time_work.php", "", "84"},
           Case{"/OpenProfit.php", "", "42.0312"},
           Case{"/daily_t.php", "", "123456"},
           Case{"/daily_r.php", "", "5"},
       }) {
    const std::string body = std::string(k.check).empty() ? c : c + "&check=" + k.check;
    EXPECT_EQ(ok(k.path, body, "own"), k.reply) << k.path;
  }
}

TEST_P(MirrorTest, NeverSentValuesReadAsZero) {
  EXPECT_EQ(ok("/Salary.php", c, "own"), "0");
  EXPECT_EQ(ok("/bitcoin.php", c + "&check=2", "own"), "0");
}

// A bad value anywhere refuses the whole upload: the good fields before it are not written.
TEST_P(MirrorTest, MalformedUploadChangesNothing) {
  // Valid values go in first, so that an untouched record can be told from an empty one.
  ok("/Get_Work.php", c + "&salary_money=1&salary=2&cost_salary=3&time_work=4", "own");
  // The three bad bodies have a third field that is no number, no fourth field, and a second field
  // too large for 32 bits. Each also carries good nines, which would show up below if fields were
  // written one at a time.
  for (const char* bad : {"&salary_money=9&salary=9&cost_salary=x&time_work=9",
                          "&salary_money=9&salary=9&cost_salary=9",
                          "&salary_money=9&salary=99999999999&cost_salary=9&time_work=9"}) {
    EXPECT_EQ(post("/Get_Work.php", c + bad, "own").status, 400) << bad;
  }
  EXPECT_EQ(mirror(kCode, "salary_money"), "1");
  EXPECT_EQ(mirror(kCode, "time_work"), "4");
}

TEST_P(MirrorTest, WritesFromAnotherInstallAreRefusedAndChangeNothing) {
  ok("/Get_Money_Bit.php", c + "&balance=250&bitcoin=1", "own");
  EXPECT_EQ(post("/Get_Money_Bit.php", c + "&balance=999999&bitcoin=1", "thief").status, 403);
  // %2B is an encoded plus, since a bare + in a form body means a space. The value is thus 1E+09,
  // a well-formed number, and the refusal is about the install.
  EXPECT_EQ(post("/OpenProfit.php", "Profit=1E%2B09&" + c, "thief").status, 403);
  EXPECT_EQ(mirror(kCode, "balancedollars"), "250");
  // The field has no value at all, which is stricter than reading as zero.
  EXPECT_FALSE(mirror(kCode, "profit_information").has_value());
}

TEST_P(MirrorTest, PrivateReadsNeedTheOwnerPublicOnesDoNot) {
  ok("/Get_PC_Up_money_profit.php",
     c + "&profit=2.5&balance=260&pc=7&cpu=1&power=2&motherboard=3&graphic=4", "own");
  ok("/Get_House_balance.php", c + "&balance=270&house=2", "own");
  // Another install may see the PC, the house and the profit rate, but not dollars, salary or the
  // full restore.
  EXPECT_EQ(ok("/Pc.php", c + "&check=4", "friend"), "7");
  EXPECT_EQ(ok("/House.php", c + "&check=5", "friend"), "2");
  EXPECT_EQ(ok("/Profitsec.php", c + "&check=1", "friend"), "2.5");
  EXPECT_EQ(post("/Dollars.php", c + "&check=3", "friend").status, 403);
  EXPECT_EQ(post("/Salary.php", c, "friend").status, 403);
  EXPECT_EQ(post("/GetAll.php", c, "friend").status, 403);
}

TEST_P(MirrorTest, DecimalCommaDevicesGetCommasBack) {
  ok("/Get_Money_Bit.php", c + "&balance=5&bitcoin=0,1235", "own");
  // Stored with a point whatever the device sent. The field called "balance" holds bitcoin;
  // dollars are kept under "balancedollars".
  EXPECT_EQ(mirror(kCode, "balance"), "0.1235");
  // This request carries no decimal number, so the comma in the reply must come from what the
  // earlier upload showed.
  EXPECT_EQ(ok("/bitcoin.php", c + "&check=2", "own"), "0,1235");
  // A comma and a point in one number are refused, not read as a thousands separator.
  EXPECT_EQ(post("/Get_Bit.php", c + "&bitcoin=1,234.5", "own").status, 400);
}

TEST_P(MirrorTest, FullRestoreAnswersTwentyFourFieldsInOrder) {
  ok("/Get_PC_Up_money_profit.php",
     c + "&profit=2.5&balance=260&pc=7&cpu=1&power=2&motherboard=3&graphic=4", "own");
  ok("/Get_Money_Bit.php", c + "&balance=265&bitcoin=0.1235", "own");
  // Sent after the PC upload, unlike in the first test, so the profit restored is 1.5 and not 2.5.
  ok("/Get_Profit_ProfitNew_Cooler.php",
     c + "&fanupgrade=3&fan_timer=7200&profit=1.5&profitold=0.75", "own");
  ok("/Get_House_balance.php", c + "&balance=270&house=2", "own");
  ok("/Get_housedebit.php", c + "&debit_house=11&Check_House=1&house_time=33", "own");
  ok("/Get_pcdebit.php", c + "&debit_pc=44&Check_PC=2&pc_time=66", "own");
  ok("/Get_Score.php", c + "&score=77", "own");
  ok("/Get_Work.php", c + "&salary_money=81&salary=82&cost_salary=83&time_work=84", "own");

  const std::string before = ok("/GetAll.php", c, "own");
  // The order is PC, graphic card, CPU, motherboard, power, bitcoin, dollars, fan timer, fan
  // upgrade, house, old profit, profit, three house debit fields, three PC debit fields, score,
  // then salary 82, money 81, cost 83 and work time 84. The last field is "false", not 0, until
  // /OpenProfit.php has stored a value.
  EXPECT_EQ(before, "7_4_1_3_2_0.1235_270_7200_3_2_0.75_1.5_11_1_33_44_2_66_77_82_81_83_84_false");
  EXPECT_EQ(split_list(before).size(), 24u);

  ok("/OpenProfit.php", "Profit=12.5&" + c, "own");
  EXPECT_EQ(split_list(ok("/GetAll.php", c, "own")).back(), "12.5");
}

TEST_P(MirrorTest, UnknownPlayerGetsAnErrorStatus) {
  EXPECT_EQ(post("/GetAll.php", "code=7777777", "own").status, 404);
  // A download open to other installs still answers 404 for an unknown code, and not the zero of a
  // value never sent.
  EXPECT_EQ(post("/Pc.php", "code=7777777&check=4", "own").status, 404);
  EXPECT_EQ(post("/GetAll.php", "", "own").status, 400);
}

HOMERIG_HANDLER_BACKENDS(MirrorTest);

}  // namespace
}  // namespace homerig
