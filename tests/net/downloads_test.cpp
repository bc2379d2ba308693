/*
 * Plays server replies to the download members and checks what lands in the store. Most tests set
 * up stored values, open a screen holding one member, look at the body that opening sent, hand a
 * reply to the fake connection and run one frame, which is when the reply takes effect. The store
 * lives through a whole test, so the loops reset the keys they judge before each opening. The
 * table members write one fixed key, the level members build their key from the stored tier, and
 * the two ownership members also fill gaps in a family of flags.
 */
#include "net/downloads.h"

#include <gtest/gtest.h>

#include "account_fixture.h"

namespace homerig::testing {
namespace {

using Strings = std::vector<std::string>;

// The type is pasted in without escaping, so it must be a plain name. No array brackets are added,
// which lets a caller append a second object after a comma.
std::string member(const std::string& type) { return R"({"id": "d", "type": ")" + type + R"("})"; }

// Every table member: its message, and what its reply writes.
struct Case {
  const char* type;
  const char* path;
  const char* body;  // for code 321
  const char* key;
  // Selects which store type is read back and which reply text is played. A row with the wrong
  // value would play a float reply to an integer member, or the reverse.
  bool is_float;
};
// The row order must be that of kDownloads, because the coverage test compares the two tables
// index by index. A new download needs its row at the same position here.
constexpr Case kCases[] = {
    {"Dollars", "/Dollars.php", "code=321&check=3", "balancedollars", false},
    {"Bitcoin", "/bitcoin.php", "code=321&check=2", "balance", true},
    {"Profitsec", "/Profitsec.php", "code=321&check=1", "profitsec", true},
    {"ProfitOld", "/ProfitOld.php", "code=321&check=2", "profitold", true},
    {"Get_Profit_inf", "/OpenProfit.php", "code=321", "profit_information", true},
    {"Fantimer", "/Fantimer.php", "code=321&check=4", "fan_timer", false},
    {"Fanupgrade", "/Fanupgrade.php", "code=321&check=4", "fanupgrade", false},
    {"House_debit", "/House_debit.php", "code=321", "debit_house", false},
    {"House_debit_int", "/House_debit_int.php", "code=321", "Check_House", false},
    {"House_debit_time", "/House_debit_time.php", "code=321", "house_time", false},
    {"Pc_debit", "/Pc_debit.php", "code=321", "debit_pc", false},
    {"Pc_debit_int", "/Pc_debit_int.php", "code=321", "Check_PC", false},
    {"Pc_debit_time", "/Pc_debit_time.php", "code=321", "pc_time", false},
    {"Salary", "/Salary.php", "code=321", "salary", false},
    {"Salary_cost", "/Salary_cost.php", "code=321", "cost_salary", false},
    {"Salary_money", "/Salary_money.php", "code=321", "salary_money", false},
    {"Score", "/Score.php", "code=321", "best_score", false},
    {"Time_work", "/Time_work.php", "code=321", "time_work", false},
};

TEST(DownloadTable, CoversEveryFixedKeyMember) {
  // This has to be an ASSERT: the loop below indexes kCases up to the size of kDownloads, so a
  // shorter kCases would be read past its end.
  ASSERT_EQ(std::size(kCases), kDownloads.size());
  for (std::size_t i = 0; i < kDownloads.size(); ++i) EXPECT_EQ(kDownloads[i].name, kCases[i].type);
}

class DownloadTest : public AccountTest {};

TEST_F(DownloadTest, EachMemberSendsItsMessageAndWritesItsKey) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    // The code must be stored before the screen opens, because the body is already sent when
    // open_with returns.
    game.store().WriteInt("code", 321);
    // A local value that the download must overwrite.
    if (c.is_float)
      game.store().WriteFloat(c.key, 9.0f);
    else
      game.store().WriteInt(c.key, 9);
    open_with(member(c.type));
    // Calling back() on an empty vector is undefined, so a member that sent nothing has to stop
    // the test here.
    ASSERT_FALSE(bodies(c.path).empty());
    EXPECT_EQ(bodies(c.path).back(), c.body);
    // The integer reply ends in a newline and must still read as 250, so trailing white space does
    // not make a number unreadable.
    game.http.reply(c.path, c.is_float ? "0.0001" : "250\n");
    game.frames(1, 0.1f);
    if (c.is_float)
      EXPECT_EQ(game.store().ReadFloat(c.key), 0.0001f);
    else
      EXPECT_EQ(game.store().ReadInt(c.key), 250);
  }
}

// Each member meets two failures in a row, an unreadable body and then an error status. The value
// 9 is written once, before both, so a write by either one would show at the end of the pass.
TEST_F(DownloadTest, UnreadableReplyOrErrorLeavesEveryKeyAsItWas) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    game.store().WriteInt(c.key, 9);
    if (c.is_float) game.store().WriteFloat(c.key, 9.0f);
    open_with(member(c.type));
    // "0.5abc" begins with a valid number, so a reader that stopped at the first bad character
    // would store 0.5. Integer members get an empty body, which must not be taken as 0.
    game.http.reply(c.path, c.is_float ? "0.5abc" : "");
    game.frames(1, 0.1f);
    open_with(member(c.type));
    // The body "7" is readable by itself, so only the status 500 can keep it out of the store.
    game.http.reply(c.path, "7", 500);
    game.frames(1, 0.1f);
    if (c.is_float)
      EXPECT_EQ(game.store().ReadFloat(c.key), 9.0f);
    else
      EXPECT_EQ(game.store().ReadInt(c.key), 9);
  }
  EXPECT_TRUE(game.log.has("Error: 500 Internal Server Error"));
  EXPECT_TRUE(game.log.has("Unreadable reply from /Dollars.php: "));
}

TEST_F(DownloadTest, FloatRepliesAreReadWithTheLocaleComma) {
  game.locale.set(',');
  open_with(member("Bitcoin"));
  game.http.reply("/bitcoin.php", "0,0001");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadFloat("balance"), 0.0001f);
}

// The group separator of a float reply stands between groups of three digits only: a reply
// written with the other decimal separator is unreadable, not a number a thousand times larger.
TEST_F(DownloadTest, FloatRepliesTakeGroupSeparatorsOnlyBetweenGroupsOfThree) {
  struct Case {
    char decimal;
    const char* reply;
    float balance;  // 9 when the reply cannot be read
  };
  // The character that is not the decimal separator acts as the group separator. With '.',
  // "1,250.5" has three digits after the comma and gives 1250.5, while "0,0001" has four and
  // "12,50" has two, so both leave the 9 in place.
  for (const Case& c :
       {Case{'.', "1,250.5", 1250.5f}, Case{',', "1.250,5", 1250.5f}, Case{'.', "0,0001", 9.0f},
        Case{',', "0.0001", 9.0f}, Case{'.', "12,50", 9.0f}}) {
    game.locale.set(c.decimal);
    // Written anew in each pass, since the readable replies leave 1250.5 behind and a later
    // unreadable one must be seen to keep 9.
    game.store().WriteFloat("balance", 9.0f);
    open_with(member("Bitcoin"));
    game.http.reply("/bitcoin.php", c.reply);
    game.frames(1, 0.1f);
    EXPECT_EQ(game.store().ReadFloat("balance"), c.balance) << c.reply;
  }
}

TEST_F(DownloadTest, ProfitInformationLogsTheReplyFirst) {
  open_with(member("Get_Profit_inf"));
  game.http.reply("/OpenProfit.php", "12.5");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has("12.5"));
  // 12.5 has an exact binary form, so the comparison needs no tolerance.
  EXPECT_EQ(game.store().ReadFloat("profit_information"), 12.5f);
}

TEST_F(DownloadTest, ReplyAfterTheScreenClosedIsDropped) {
  game.store().WriteInt("balancedollars", 9);
  open_with(member("Dollars"));
  // The request is still unanswered when the screen changes. The reply then comes for a member
  // whose screen is gone, and the stored 9 must survive it.
  ASSERT_FALSE(game.open(2));
  game.http.reply("/Dollars.php", "250");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 9);
}

// --- The component levels: keyed by the tier in "pc" when the reply arrives -----------------

TEST_F(DownloadTest, LevelsLandOnTheTierHeldWhenTheirReplyArrives) {
  struct Level {
    const char* type;
    const char* path;
    const char* prefix;
  };
  for (const Level& l : {Level{"Cpu", "/Cpu.php", "CPU_upgrade_PC"},
                         Level{"MotherBoard", "/MotherBoard.php", "Mother_Board_upgrade_PC"},
                         Level{"Power", "/Power.php", "Power_Supply_upgrade_PC"},
                         Level{"GraphicCard", "/GraphicCard.php", "Graphic_Card_upgrade_PC"}}) {
    SCOPED_TRACE(l.type);
    game.store().WriteInt("code", 5);
    // Tier 2 is held when the request goes out, and the reply comes after the change to 7. Finding
    // the level under "...PC7" and 0 under "...PC2" shows that the key is built on arrival, not at
    // opening.
    game.store().WriteInt("pc", 2);
    open_with(member(l.type));
    EXPECT_EQ(bodies(l.path).back(), "code=5&check=6");
    game.store().WriteInt("pc", 7);  // a `Pc` reply came first
    game.http.reply(l.path, "4");
    game.frames(1, 0.1f);
    EXPECT_EQ(game.store().ReadInt(std::string(l.prefix) + "7"), 4);
    EXPECT_EQ(game.store().ReadInt(std::string(l.prefix) + "2"), 0);
  }
}

// "pc" was never written, so it reads as 0 and the key ends in "0". The level is stored there, not
// dropped.
TEST_F(DownloadTest, LevelBeforeAnyTierDownloadGoesToTierZero) {
  open_with(member("Cpu"));
  game.http.reply("/Cpu.php", "4");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("CPU_upgrade_PC0"), 4);
}

// In the first half the level arrives while "pc" is still 1, so it goes to tier 1 and the later
// tier reply 6 does not move it. In the second half the tier reply 8 comes first, so the level
// goes to tier 8.
TEST_F(DownloadTest, LevelAndTierOnOneScreenInEitherOrder) {
  const std::string both = member("Pc") + R"(, {"id": "c", "type": "Cpu"})";
  game.store().WriteInt("pc", 1);
  open_with(both);
  game.http.reply("/Cpu.php", "3");
  game.frames(1, 0.1f);
  game.http.reply("/Pc.php", "6");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("CPU_upgrade_PC1"), 3);
  open_with(both);
  game.http.reply("/Pc.php", "8");
  game.frames(1, 0.1f);
  game.http.reply("/Cpu.php", "2");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("CPU_upgrade_PC8"), 2);
}

// --- Pc and House: the ownership-chain repairs -----------------------------------------------

struct ChainCase {
  // Becomes the end of the generated test's name, so it may hold only letters, digits and
  // underscores and must be unique within its suite.
  const char* name;
  std::vector<int> flagged_before;
  const char* reply;
  std::vector<int> flagged_after;  // every other flag of the family reads 0
};

class PcChainTest : public AccountTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(PcChainTest, FlagsEveryTierBelowTheHighestFlagged) {
  const ChainCase& c = GetParam();
  for (int t : c.flagged_before) game.store().WriteInt("pc" + std::to_string(t), 1);
  game.store().WriteInt("code", 11);
  open_with(member("Pc"));
  EXPECT_EQ(bodies("/Pc.php"), Strings{"code=11&check=4"});
  game.http.reply("/Pc.php", c.reply);
  game.frames(1, 0.1f);
  std::vector<int> flagged;
  // Walks the whole family in ascending order, so the comparison catches flags that should not be
  // set as well as missing ones.
  for (int t = 1; t <= 20; ++t)
    if (game.store().ReadInt("pc" + std::to_string(t)) == 1) flagged.push_back(t);
  EXPECT_EQ(flagged, c.flagged_after);
}

// In "three_under_five" the reply flags tier 3 but tier 5 is still the highest, so tier 4 is
// filled in too. In "zero_keeps_an_owned_chain" the reply flags nothing in 1 to 20, yet tier 1 is
// still filled in below tier 2.
INSTANTIATE_TEST_SUITE_P(
    Replies, PcChainTest,
    ::testing::Values(ChainCase{"three", {}, "3", {1, 2, 3}},
                      ChainCase{"three_under_five", {5}, "3", {1, 2, 3, 4, 5}},
                      ChainCase{"one", {}, "1", {1}},
                      ChainCase{"twenty", {}, "20", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
                      ChainCase{"zero_keeps_an_owned_chain", {2}, "0", {1, 2}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(DownloadTest, PcWritesTheTierAndTheFlagOfTheReplyTextAsReceived) {
  game.store().WriteInt("pc5", 1);
  open_with(member("Pc"));
  game.http.reply("/Pc.php", "3\n");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("pc"), 3);
  // The number goes into "pc" as 3, but the flag's key is "pc" followed by the raw reply, newline
  // included.
  EXPECT_EQ(game.store().ReadInt("pc3\n"), 1);
  EXPECT_EQ(game.store().ReadInt("pc3"), 1);  // by the repair, below "pc5"
}

TEST_F(DownloadTest, PcReplyThatIsNotANumberWritesNothing) {
  game.store().WriteInt("pc", 4);
  game.store().WriteInt("pc3", 1);
  open_with(member("Pc"));
  game.http.reply("/Pc.php", "<html>oops</html>");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("pc"), 4);
  EXPECT_EQ(game.store().ReadInt("pc<html>oops</html>"), 0);
  // Tier 3 is flagged, so the repair would have set "pc1" had it run. An unreadable reply
  // therefore skips the repair along with the writes.
  EXPECT_EQ(game.store().ReadInt("pc1"), 0);
}

class HouseChainTest : public AccountTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(HouseChainTest, MakesTheThreeFlagsAChainUpToTheHighestSet) {
  const ChainCase& c = GetParam();
  for (int n : c.flagged_before) game.store().WriteInt("house" + std::to_string(n), 1);
  game.store().WriteInt("code", 11);
  open_with(member("House"));
  EXPECT_EQ(bodies("/House.php"), Strings{"code=11&check=5"});
  game.http.reply("/House.php", c.reply);
  game.frames(1, 0.1f);
  std::vector<int> flagged;
  // Looks two flags past the three in the chain, which is how "four_is_not_in_the_chain" can see
  // "house4" set while 1 to 3 stay 0.
  for (int n = 1; n <= 5; ++n)
    if (game.store().ReadInt("house" + std::to_string(n)) == 1) flagged.push_back(n);
  EXPECT_EQ(flagged, c.flagged_after);
  // The flag is named after the raw reply even when that is no number: "abc" sets "houseabc" and
  // an empty reply sets "house". The tier download, in contrast, writes nothing for such text.
  EXPECT_EQ(game.store().ReadInt(std::string("house") + c.reply), 1);
}

INSTANTIATE_TEST_SUITE_P(Replies, HouseChainTest,
                         ::testing::Values(ChainCase{"two_from_none", {}, "2", {1, 2}},
                                           ChainCase{"three", {}, "3", {1, 2, 3}},
                                           ChainCase{"one_under_three", {3}, "1", {1, 2, 3}},
                                           ChainCase{"one_under_two", {2}, "1", {1, 2}},
                                           ChainCase{"zero_clears", {}, "0", {}},
                                           ChainCase{"empty_reply", {}, "", {}},
                                           ChainCase{"text_reply_keeps_chain", {2}, "abc", {1, 2}},
                                           ChainCase{"four_is_not_in_the_chain", {}, "4", {4}}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace homerig::testing
