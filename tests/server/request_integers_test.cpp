// Every integer a request carries is read in its one wire form (digits, a leading '-' when
// negative, no leading zeros): any other spelling of the number is refused with 400 and changes
// nothing, whichever handler reads it.
#include "server_fixture.h"
#include "storage_backends.h"

namespace homerig {
namespace {

class RequestIntegersTest : public ServerTest {
 protected:
  void SetUp() override {
    make_player(1111111, "a", "Alice");
    make_player(2222222, "b", "Bob");
    admin({"friend", "add", "1111111", "2222222"});
    ok("/Get_Money_Bit.php", "code=1111111&balance=500&bitcoin=1", "a");
  }
};

// A valid state report of the first computer, its fields up to the dollars ("money=").
std::string state_report_before_money() {
  std::string flags, levels;
  for (int k = 1; k <= 20; ++k) {
    flags += std::string(k == 1 ? "" : "-") + (k == 1 ? "1" : "0");
    levels += std::string(k == 1 ? "" : "-") + "1";
  }
  return "code=1111111&pc=" + flags + "*-0-0-0*&upgrades=CPU " + levels + " motherboard " + levels +
         " powersupply " + levels + " graphiccard " + levels + "*&bitcoin=1*&profit=1&money=";
}

// The number 10 (or the code) spelled in ways a lenient reader takes; in urlencoded form, so
// "%2B" is a '+' and "%20" a blank.
constexpr const char* kSpellings[] = {"%2010", "%2B10", "10%20", "010", "10%0A", "1e1", "10.0"};

TEST_P(RequestIntegersTest, OtherSpellingsOfAnIntegerAreRefusedAndChangeNothing) {
  struct Field {
    const char* path;
    const char* install;
    const char* before;  // the fields ahead of the integer, ending in its name and '='
    const char* after;
  };
  const Field fields[] = {
      {"/Send_money.php", "a", "code=2222222&dollars=", ""},
      {"/Get_Score.php", "a", "code=1111111&score=", ""},
      {"/Get_Money_Bit.php", "a", "code=1111111&bitcoin=1&balance=", ""},
      {"/friends_Comp.php", "a", "code=1111111&Text=0&P_1=2222222&Type=", ""},
      {"/Get_House_balance.php", "a", "code=1111111&company_name=Rigs&logo=", ""},
      {"/Users/AddUser.php", "a", "", "*"},  // money, in a state report of its own
  };
  const std::string report = state_report_before_money();
  const std::string before = dump_of(*storage_);
  for (const Field& f : fields) {
    for (const char* spelling : kSpellings) {
      const std::string body = (*f.before ? std::string(f.before) : report) + spelling + f.after;
      EXPECT_EQ(post(f.path, body, f.install).status, 400) << f.path << " " << body;
    }
  }
  EXPECT_EQ(dump_of(*storage_), before);
  // The wire form itself goes through.
  EXPECT_EQ(ok("/Users/AddUser.php", report + "500*", "a"), "1");
  EXPECT_EQ(ok("/Send_money.php", "code=2222222&dollars=10", "a"), "1");
  EXPECT_EQ(mirror(1111111, "balancedollars"), "490");
}

TEST_P(RequestIntegersTest, APlayerCodeIsReadLikeAnyOtherInteger) {
  const std::string before = dump_of(*storage_);
  for (const char* code : {"%201111111", "%2B1111111", "01111111", "1111111%20"}) {
    const std::string body = std::string("code=") + code + "&score=5";
    EXPECT_EQ(post("/Get_Score.php", body, "a").status, 400) << body;
    EXPECT_EQ(post("/Check_inf.php", std::string("code=") + code, "a").status, 400) << code;
    // Not a second player either, under a spelling of a new code.
    EXPECT_EQ(post("/CheckEm.php", std::string("code=") + code + "0", "new").status, 400) << code;
  }
  EXPECT_EQ(post("/friends_list.php", "code=1111111&num=%2B0", "a").status, 400);
  EXPECT_EQ(post("/Delete_Friend.php", "code=1111111&code_player=02222222", "a").status, 400);
  EXPECT_EQ(dump_of(*storage_), before);
}

HOMERIG_HANDLER_BACKENDS(RequestIntegersTest);

}  // namespace
}  // namespace homerig
