/*
 * Posts form bodies to the account endpoints as a given install and checks the reply together with
 * what the server stored. The last argument of a request is the install's secret, which decides
 * whether it may act for the code in the body. State is read back two ways: player() for the
 * account itself and mirror() for the values the game reported. Refusals are therefore checked
 * twice, by status and by the absence of any change.
 */
#include "server_fixture.h"

namespace homerig {
namespace {

using AccountTest = ServerTest;

// Status 403 means the secret does not own the code, and 400 that the code cannot be read.
TEST_P(AccountTest, FirstSightBindsTheSecretAndOtherSecretsAreRefused) {
  make_player(1234567, "alpha");
  EXPECT_EQ(ok("/CheckEm.php", "code=1234567", "alpha"), "1");
  EXPECT_EQ(post("/CheckEm.php", "code=1234567", "beta").status, 403);
  EXPECT_EQ(post("/CheckEm.php", "code=1234567", "").status, 403);
  // One install owns one code: the same secret cannot claim a second player.
  EXPECT_EQ(post("/CheckEm.php", "code=7654321", "alpha").status, 403);
  // The refused claim must not leave a new player behind.
  EXPECT_FALSE(player(7654321).has_value());
  EXPECT_EQ(post("/CheckEm.php", "code=abc", "gamma").status, 400);
}

TEST_P(AccountTest, NamesAreUniqueAndClaimedOnlyAtRegistration) {
  make_player(1111111, "a");
  make_player(2222222, "b");
  // The reply answers whether the name is taken, so False means it is free. Asking reserves
  // nothing.
  EXPECT_EQ(ok("/find_user.php", "name=Miner", ""), "False");
  // Both checked the name while it was free; the registration decides.
  EXPECT_EQ(ok("/Users/GetEmail.php", "username=Miner&email=null&code=1111111", "a"), "1");
  // Status 409 is a name conflict: the secret and the code belong together here, only the name is
  // lost.
  const auto second = post("/Users/GetEmail.php", "username=Miner&email=null&code=2222222", "b");
  EXPECT_EQ(second.status, 409);
  EXPECT_EQ(player(1111111)->name, "Miner");
  EXPECT_EQ(player(2222222)->name, "");
  // The email came in the same refused request, so it must not be stored either.
  EXPECT_FALSE(mirror(2222222, "email").has_value());
  // Names are one name in any case: asked, registered and on the leaderboard.
  for (const char* typed : {"Miner", "miner", "MINER"}) {
    EXPECT_EQ(ok("/find_user.php", std::string("name=") + typed, "b"), "True") << typed;
    EXPECT_EQ(post("/Users/GetEmail.php",
                   std::string("username=") + typed + "&email=null&code=2222222", "b")
                  .status,
              409)
        << typed;
  }
  // One letter apart is another name; only case is ignored.
  EXPECT_EQ(ok("/find_user.php", "name=Minor", "b"), "False");
  EXPECT_EQ(player(2222222)->name, "");
  // A registration from another install is refused whatever the name.
  EXPECT_EQ(post("/Users/GetEmail.php", "username=Other&email=null&code=1111111", "b").status, 403);
  EXPECT_EQ(player(1111111)->name, "Miner");
}

// A registration that arrived but whose answer was lost puts the game back in its first run: the
// name it registered is free for it, whatever case it is typed in, and taken for everyone else.
TEST_P(AccountTest, ANameIsFreeForThePlayerWhoHoldsIt) {
  make_player(1111111, "a", "Miner");
  make_player(2222222, "b");
  // The query carries no code, so the holder is recognized by the secret alone.
  EXPECT_EQ(ok("/find_user.php", "name=Miner", "a"), "False");
  EXPECT_EQ(ok("/find_user.php", "name=miner", "a"), "False");
  EXPECT_EQ(ok("/find_user.php", "name=Miner", "b"), "True");
  EXPECT_EQ(ok("/find_user.php", "name=Miner", ""), "True");  // no install: nobody's own
  EXPECT_EQ(ok("/find_user.php", "name=Miner", "unknown"), "True");
  // Registering the same name again gets the same answer as the first time, which lets a game that
  // missed the answer simply repeat the request.
  EXPECT_EQ(ok("/Users/GetEmail.php", "username=Miner&email=null&code=1111111", "a"), "1");
  EXPECT_EQ(player(1111111)->name, "Miner");
}

TEST_P(AccountTest, RegistrationOfAnUnknownCodeCreatesItOnlyWhenTheNameIsFree) {
  make_player(1111111, "a", "Miner");
  // Code 3333333 has no player yet. Creating it and claiming the name must succeed or fail as one
  // step.
  EXPECT_EQ(post("/Users/GetEmail.php", "username=Miner&email=null&code=3333333", "c").status, 409);
  EXPECT_FALSE(player(3333333).has_value());  // the refused request created nothing
}

TEST_P(AccountTest, VersionCheckAgainstTheOperatorsMinimum) {
  make_player(1234567, "a");
  // Ends at the version field so that each case can append its own value.
  const std::string report = "code=1234567&data_reg=1/2/2024 10:00:00&ip=x&version=";
  EXPECT_EQ(ok("/System_inf.php", report + "3.9", "a"), "False");  // no minimum set
  struct Case {
    const char* minimum;
    const char* version;
    const char* reply;
  };
  // The reply is True when the version is below the minimum. Parts compare as numbers, so 3.9 is
  // below 3.10 because 9 < 10, though as text it would sort after it. A further part counts too:
  // 3.9 is below 3.9.1. A version that cannot be read is answered False.
  for (const Case& c :
       {Case{"3.9", "3.9", "False"}, Case{"3.10", "3.9", "True"}, Case{"4", "3.9", "True"},
        Case{"3.9.1", "3.9", "True"}, Case{"3.8", "3.9", "False"}, Case{"3.10", "abc", "False"}}) {
    admin({"min-version", c.minimum});
    EXPECT_EQ(ok("/System_inf.php", report + c.version, "a"), c.reply)
        << c.minimum << " vs " << c.version;
  }
  // The last report is kept as sent, even though it could not be compared.
  EXPECT_EQ(mirror(1234567, "version"), "abc");
}

TEST_P(AccountTest, InformationReportIsAnsweredOnceItArrived) {
  make_player(1234567, "a");
  EXPECT_EQ(ok("/Check_inf.php", "code=1234567", "a"), "0");
  // The field called balance here is dollars and is mirrored as balancedollars, while a state
  // report fills the mirror key balance from its bitcoin field.
  ok("/GetInformationOnce.php",
     "name=Miner&code=1234567&profit=0.5&bitcoin=12.25&balance=300&pc=3&house=1&cpu=2&power=1&"
     "motherboard=4&graphic=5&fanupgrade=2&fan_timer=3600&profitold=0.25",
     "a");
  EXPECT_EQ(ok("/Check_inf.php", "code=1234567", "a"), "1");
  EXPECT_EQ(mirror(1234567, "pc"), "3");
  EXPECT_EQ(mirror(1234567, "motherboard"), "4");
  EXPECT_EQ(mirror(1234567, "balancedollars"), "300");
  EXPECT_EQ(player(1234567)->name, "");  // the report does not name anyone
}

TEST_P(AccountTest, StateReportGivesHighestTierHouseAndThatTiersLevels) {
  make_player(1234567, "a");
  std::string flags, cpu, mb, ps, gc;
  // Builds lists of 20 slots, one for each tier, with tiers 1 to 4 owned. Slot 4 holds cpu 4,
  // motherboard 3 and graphic 5; the motherboard is 0 and the graphic 2 in all other slots, so
  // reading a wrong slot shows.
  for (int k = 1; k <= 20; ++k) {
    const std::string sep = k == 1 ? "" : "-";
    flags += sep + (k <= 4 ? "1" : "0");
    cpu += sep + std::to_string(k % 6);
    mb += sep + (k == 4 ? "3" : "0");
    ps += sep + "1";
    gc += sep + (k == 4 ? "5" : "2");
  }
  // Tier flags come first, then the house flags after the star. Two of the three houses are set,
  // so the mirrored house is 2.
  const std::string pc = flags + "*-1-1-0*";
  const std::string upgrades =
      "CPU " + cpu + " motherboard " + mb + " powersupply " + ps + " graphiccard " + gc + "*";
  const auto body =
      "code=1234567&pc=" + pc + "&upgrades=" + upgrades + "&money=250*&bitcoin=1,5*&profit=0,25";
  EXPECT_EQ(ok("/Users/AddUser.php", body, "a"), "1");
  EXPECT_EQ(mirror(1234567, "pc"), "4");
  EXPECT_EQ(mirror(1234567, "house"), "2");
  EXPECT_EQ(mirror(1234567, "cpu"), "4");
  EXPECT_EQ(mirror(1234567, "motherboard"), "3");
  EXPECT_EQ(mirror(1234567, "graphic"), "5");
  EXPECT_EQ(mirror(1234567, "balancedollars"), "250");
  // The comma in 1,5 is read as a decimal separator and mirrored as a point.
  EXPECT_EQ(mirror(1234567, "balance"), "1.5");
  EXPECT_EQ(ok("/bitcoin.php", "code=1234567&check=2", "a"), "1,5");  // the device's separator

  // In turn: two tier flags instead of 20, an upgrades list with one CPU level and no other parts,
  // and a money field without its closing star.
  for (const auto& bad :
       {"code=1234567&pc=1-1*-1-0-0*&upgrades=" + upgrades + "&money=1*&bitcoin=1*&profit=1",
        "code=1234567&pc=" + pc + "&upgrades=CPU 1*&money=1*&bitcoin=1*&profit=1",
        "code=1234567&pc=" + pc + "&upgrades=" + upgrades + "&money=1&bitcoin=1*&profit=1"}) {
    EXPECT_EQ(post("/Users/AddUser.php", bad, "a").status, 400) << bad;
  }
  // Each bad body carried money of 1, so 250 shows that no part of a malformed report was applied.
  EXPECT_EQ(mirror(1234567, "balancedollars"), "250");
}

TEST_P(AccountTest, ReentryWordIsTheOperatorsAndOnlyForTheOwner) {
  make_player(1234567, "a");
  EXPECT_EQ(ok("/Users/Regular.php", "code=1234567&em=", "a"), "no");  // no word set
  admin({"reentry", "1234567", "letmein"});
  EXPECT_EQ(ok("/Users/Regular.php", "code=1234567&em=letmein", "a"), "ok");
  // Unlike player names, the word is compared with its case.
  EXPECT_EQ(ok("/Users/Regular.php", "code=1234567&em=LetMeIn", "a"), "no");
  // Knowing the word is not enough: ownership of the code still decides.
  EXPECT_EQ(post("/Users/Regular.php", "code=1234567&em=letmein", "b").status, 403);
}

TEST_P(AccountTest, ConnectionCheckCreatesOnFirstSight) {
  // No player is made beforehand; this request both creates the code and binds it to the secret.
  EXPECT_EQ(ok("/Check_Connection.php", "code=5555555", "z"), "1");
  ASSERT_TRUE(player(5555555).has_value());
  EXPECT_EQ(player(5555555)->install, "z");
  EXPECT_EQ(post("/Check_Connection.php", "code=5555555", "y").status, 403);
}

// GoogleTest runs TEST_P cases only for an instantiated suite, and this is the one line here that
// can do that.
HOMERIG_HANDLER_BACKENDS(AccountTest);

}  // namespace
}  // namespace homerig
