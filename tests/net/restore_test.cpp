/*
 * Feeds replies to the restore component and checks that a well-formed one is written to the store
 * position by position while a malformed one changes nothing. The component sends the stored code,
 * and the reply comes back as fields joined by underscores, whose order alone says what a value
 * means. Reading the text is a separate step, read_restore, which yields either a whole result or
 * none, so a bad last field stops the first one from being stored. Tests start from one good reply
 * and change single positions of it.
 */
#include "net/restore.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "account_fixture.h"

namespace homerig::testing {
namespace {

// Positions 0..23 of a well-formed restore: tier 3, house 2.
std::vector<std::string> good_fields() {
  // By position: 0 tier, 1 to 4 its graphics, CPU, motherboard and power levels, 5 balance, 6
  // dollars, 7 and 8 fan time and fan level, 9 house, 10 and 11 the old and present rates, 12 to
  // 14 house debt, 15 to 17 computer debt, 18 best score, 19 to 22 work and salary, 23 the mined
  // total.
  return {"3",  "4",  "5",  "2",  "1",  "0.5", "900", "7200", "3",  "2",  "0.25", "0.75",
          "10", "11", "12", "20", "21", "22",  "30",  "40",   "41", "42", "43",   "123.5"};
}
// An empty field in the middle keeps both its separators, as in "1__900", so the case with an
// empty balance still has 24 fields and fails on the value, not on the count.
std::string join(const std::vector<std::string>& fields) {
  std::string out;
  for (const auto& f : fields) {
    if (!out.empty()) out += '_';
    out += f;
  }
  return out;
}

class RestoreTest : public AccountTest {
 protected:
  // The code has to be stored before the opening, since opening the screen sends it.
  void restore(const std::string& reply) {
    game.store().WriteInt("code", 4242);
    open_with(R"({"id": "all", "type": "Get_All"})");
    game.http.reply("/GetAll.php", reply);
    game.frames(1, 0.1f);
  }
};

TEST_F(RestoreTest, WritesEveryPositionToItsKey) {
  PrefStore& st = game.store();
  // These first values show both effects: pc7 and house3 lie above the restored tier 3 and house 2
  // and must be cleared, while the level of PC7, "pc" and the name must stay.
  st.WriteInt("pc7", 1);
  st.WriteInt("house3", 1);
  st.WriteInt("CPU_upgrade_PC7", 5);
  st.WriteInt("pc", 9);
  st.WriteString("name", "neo");
  // The suffix adds two fields after the 24 known ones; they are ignored and do not spoil the
  // reply.
  restore(join(good_fields()) + "_extra_fields");
  EXPECT_EQ(bodies("/GetAll.php"), std::vector<std::string>{"code=4242"});
  for (int t = 1; t <= 20; ++t) EXPECT_EQ(st.ReadInt("pc" + std::to_string(t)), t <= 3) << t;
  EXPECT_EQ(st.ReadInt("Graphic_Card_upgrade_PC3"), 4);
  EXPECT_EQ(st.ReadInt("CPU_upgrade_PC3"), 5);
  EXPECT_EQ(st.ReadInt("Mother_Board_upgrade_PC3"), 2);
  EXPECT_EQ(st.ReadInt("Power_Supply_upgrade_PC3"), 1);
  EXPECT_EQ(st.ReadFloat("balance"), 0.5f);
  EXPECT_EQ(st.ReadInt("balancedollars"), 900);
  EXPECT_EQ(st.ReadInt("fan_timer"), 7200);
  EXPECT_EQ(st.ReadInt("fanupgrade"), 3);
  EXPECT_EQ(st.ReadInt("house1"), 1);
  EXPECT_EQ(st.ReadInt("house2"), 1);
  EXPECT_EQ(st.ReadInt("house3"), 0);
  EXPECT_EQ(st.ReadFloat("profitold"), 0.25f);
  EXPECT_EQ(st.ReadFloat("profitsec"), 0.75f);
  EXPECT_EQ(st.ReadInt("debit_house"), 10);
  EXPECT_EQ(st.ReadInt("Check_House"), 11);
  EXPECT_EQ(st.ReadInt("house_time"), 12);
  EXPECT_EQ(st.ReadInt("debit_pc"), 20);
  EXPECT_EQ(st.ReadInt("Check_PC"), 21);
  EXPECT_EQ(st.ReadInt("pc_time"), 22);
  EXPECT_EQ(st.ReadInt("best_score"), 30);
  EXPECT_EQ(st.ReadInt("salary"), 40);
  EXPECT_EQ(st.ReadInt("salary_money"), 41);
  EXPECT_EQ(st.ReadInt("cost_salary"), 42);
  EXPECT_EQ(st.ReadInt("time_work"), 43);
  EXPECT_EQ(st.ReadFloat("profit_information"), 123.5f);
  EXPECT_EQ(game.log.lines().back(), "123.5");
  // Untouched: the identity, the other tiers' levels and the downloaded tier.
  EXPECT_EQ(st.ReadString("name"), "neo");
  EXPECT_EQ(st.ReadInt("code"), 4242);
  EXPECT_EQ(st.ReadInt("CPU_upgrade_PC7"), 5);
  EXPECT_EQ(st.ReadInt("pc"), 9);
}

// The confirmation promises the cars, the company, the friends, the daily streak and the settings
// stay as they are: the restore's reply has no place for any of them.
TEST_F(RestoreTest, KeepsWhatItsConfirmationSaysItKeeps) {
  PrefStore& st = game.store();
  st.WriteInt("car2", 1);
  st.WriteString("company_name", "Acme Rigs");
  st.WriteString("Name_1", "trinity");
  st.WriteInt("times", 4);
  st.WriteString("language", "ru");
  st.WriteInt("music", 1);
  restore(join(good_fields()));
  // Without this check a rejected reply would pass the test, since it too leaves the other keys
  // alone.
  EXPECT_EQ(st.ReadInt("balancedollars"), 900) << "the restore ran";
  EXPECT_EQ(st.ReadInt("car2"), 1);
  EXPECT_EQ(st.ReadString("company_name"), "Acme Rigs");
  EXPECT_EQ(st.ReadString("Name_1"), "trinity");
  EXPECT_EQ(st.ReadInt("times"), 4);
  EXPECT_EQ(st.ReadString("language"), "ru");
  EXPECT_EQ(st.ReadInt("music"), 1);
}

TEST_F(RestoreTest, TierAndHouseChains) {
  struct Case {
    const char* tier;
    const char* house;
    int owned_tiers;
    int owned_houses;
  };
  // A tier of n sets the flags 1 to n and clears the rest up to 20, and houses work alike.
  // Negative numbers are accepted and clear them all.
  for (const Case& c : {Case{"0", "0", 0, 0}, Case{"1", "1", 1, 1}, Case{"20", "3", 20, 3},
                        Case{"-1", "-2", 0, 0}}) {
    SCOPED_TRACE(c.tier);
    // Starts with everything owned, so a flag that should be cleared cannot pass just because it
    // was never set.
    for (int t = 1; t <= 20; ++t) game.store().WriteInt("pc" + std::to_string(t), 1);
    for (int n = 1; n <= 3; ++n) game.store().WriteInt("house" + std::to_string(n), 1);
    auto fields = good_fields();
    fields[0] = c.tier;
    fields[9] = c.house;
    restore(join(fields));
    for (int t = 1; t <= 20; ++t)
      EXPECT_EQ(game.store().ReadInt("pc" + std::to_string(t)), t <= c.owned_tiers ? 1 : 0) << t;
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(game.store().ReadInt("house" + std::to_string(n)), n <= c.owned_houses ? 1 : 0)
          << n;
  }
  // A tier of 0 or below names a flag nothing reads, and its levels land on that name too.
  EXPECT_EQ(game.store().ReadInt("pc0"), 1);
  // The last case wrote these: its tier of -1 and house of -2 went into the key names as they
  // stood, and the CPU level 5 followed the tier.
  EXPECT_EQ(game.store().ReadInt("pc-1"), 1);
  EXPECT_EQ(game.store().ReadInt("house-2"), 1);
  EXPECT_EQ(game.store().ReadInt("CPU_upgrade_PC-1"), 5);
}

// The word counts as a value of 0 and overwrites the stored 9; the dollars show that the rest of
// the reply was applied.
TEST_F(RestoreTest, FalseAtTheLastPositionIsNoProfitInformation) {
  game.store().WriteFloat("profit_information", 9.0f);
  auto fields = good_fields();
  fields[23] = "false";
  restore(join(fields));
  EXPECT_EQ(game.store().ReadFloat("profit_information"), 0.0f);
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 900);
}

TEST_F(RestoreTest, FloatPositionsAreReadWithTheLocaleComma) {
  game.locale.set(',');
  auto fields = good_fields();
  // These and position 23 are the float fields. The others hold whole numbers, which have no
  // separator to change.
  for (const std::size_t position : {5u, 10u, 11u})
    std::replace(fields[position].begin(), fields[position].end(), '.', ',');
  fields[23] = "1,25";
  restore(join(fields));
  EXPECT_EQ(game.store().ReadFloat("balance"), 0.5f);
  EXPECT_EQ(game.store().ReadFloat("profit_information"), 1.25f);
  EXPECT_EQ(game.log.lines().back(), "1,25");
}

// Malformed replies are rejected whole: the store is exactly as before, and the reply is logged.
struct Malformed {
  const char* name;
  std::size_t position;  // the field replaced, or kShort for a reply cut short
  const char* text;
};
// Lies beyond the last position, 23, so it cannot be mistaken for a field to replace.
constexpr std::size_t kShort = 99;

// RestoreTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second copy of the test base class.
class MalformedRestoreTest : public RestoreTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedRestoreTest, ChangesNothing) {
  const Malformed& m = GetParam();
  auto fields = good_fields();
  if (m.position == kShort)
    fields.pop_back();
  else
    fields[m.position] = m.text;
  PrefStore& st = game.store();
  // Five owned tiers against the reply's three: a partial write would clear pc4 and pc5 and be
  // noticed.
  for (int t = 1; t <= 5; ++t) st.WriteInt("pc" + std::to_string(t), 1);
  st.WriteInt("house1", 1);
  st.WriteInt("balancedollars", 77);
  st.WriteFloat("balance", 1.5f);
  st.WriteFloat("profit_information", 2.5f);
  const std::string reply = join(fields);
  restore(reply);
  for (int t = 1; t <= 5; ++t) EXPECT_EQ(st.ReadInt("pc" + std::to_string(t)), 1) << t;
  EXPECT_EQ(st.ReadInt("house1"), 1);
  EXPECT_EQ(st.ReadInt("balancedollars"), 77);
  EXPECT_EQ(st.ReadFloat("balance"), 1.5f);
  EXPECT_EQ(st.ReadFloat("profit_information"), 2.5f);
  // A well-formed reply would have put 4 here, so 0 shows that the levels were not written before
  // the bad field was met.
  EXPECT_EQ(st.ReadInt("Graphic_Card_upgrade_PC3"), 0);
  EXPECT_TRUE(game.log.has("Unreadable reply from /GetAll.php: " + reply));
}

// The cases cover count, form and range. A tier may go up to 20 and a house up to 5, so 21 and 6
// are refused although they are numbers. 2000000000 fits a 32-bit integer, so it is the range that
// rejects it. "0.7x" and "4e" begin like numbers but must be readable to their end.
INSTANTIATE_TEST_SUITE_P(
    Replies, MalformedRestoreTest,
    ::testing::Values(Malformed{"only_23_fields", kShort, ""},
                      Malformed{"tier_not_a_number", 0, "three"},
                      Malformed{"tier_beyond_twenty", 0, "21"},
                      Malformed{"tier_huge", 0, "2000000000"}, Malformed{"level_float", 2, "1.5"},
                      Malformed{"balance_empty", 5, ""}, Malformed{"dollars_text", 6, "lots"},
                      Malformed{"house_beyond_family", 9, "6"},
                      Malformed{"rate_garbled", 11, "0.7x"}, Malformed{"work_last_int", 22, "4e"},
                      Malformed{"false_is_case_sensitive", 23, "False"},
                      Malformed{"false_only_at_the_end", 6, "false"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Repeats the steps of restore() because the request has to fail here instead of getting a reply.
TEST_F(RestoreTest, ErrorWritesNothing) {
  game.store().WriteInt("pc1", 1);
  game.store().WriteInt("code", 4242);
  open_with(R"({"id": "all", "type": "Get_All"})");
  game.http.fail("/GetAll.php", "Could not connect to server");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has("Error: Could not connect to server"));
  EXPECT_EQ(game.store().ReadInt("pc1"), 1);
}

TEST(RestoreReading, ReadsHalvesOnlyWhenWhole) {
  EXPECT_TRUE(read_restore(join(good_fields()), '.'));
  EXPECT_FALSE(read_restore("", '.'));
  // The first ten characters are "3_4_5_2_1_": five good values and an empty sixth, far from 24.
  EXPECT_FALSE(read_restore(join(good_fields()).substr(0, 10), '.'));
}

}  // namespace
}  // namespace homerig::testing
