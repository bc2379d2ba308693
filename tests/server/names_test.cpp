// Player and company names are served to other players as UTF-8 text: every path that stores a
// name refuses one that is not valid UTF-8 or holds a control character, and stores nothing.
#include "server_fixture.h"
#include "storage/name_key.h"
#include "storage_backends.h"

namespace homerig {
namespace {

class NamesTest : public ServerTest {
 protected:
  void SetUp() override { make_player(1111111, "a"); }
};

// Urlencoded, as the game would send them.
constexpr const char* kBadNames[] = {
    "%FF%FE",         // bytes that never start a character
    "Miner%80",       // a lone continuation byte
    "%C0%80",         // NUL in two bytes (overlong)
    "%E0%80%80",      // NUL in three bytes
    "%F0%82%82%AC",   // the euro sign in four bytes
    "%ED%A0%80",      // a surrogate
    "%F4%90%80%80",   // past U+10FFFF
    "Miner%E2%82",    // cut short
    "Mi%00ner",       // NUL
    "Mi%0Aner",       // a line break
    "Miner%1B%5B2J",  // an escape sequence
    "Miner%7F",       // DEL
    "Miner%C2%85",    // a C1 control (NEL)
    "",               // empty
    // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one name, split over three lines
    "%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF"
    "%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF"
    "%D0%AF%D0%AF%D0%AF",  // 33 two-byte letters: 66 bytes, past the limit of 64
};

TEST_P(NamesTest, EveryPathThatStoresANameRefusesABadOne) {
  const std::string before = dump_of(*storage_);
  for (const char* name : kBadNames) {
    const std::string n(name);
    EXPECT_EQ(post("/Users/GetEmail.php", "username=" + n + "&email=null&code=1111111", "a").status,
              400)
        << n;
    // An empty company name is refused as a conflict, as for a taken one; it stores nothing either.
    EXPECT_EQ(post("/Get_House_balance.php", "code=1111111&logo=1&company_name=" + n, "a").status,
              n.empty() ? 409 : 400)
        << n;
    // The leaderboard report claims a free name for a player without one; a bad name is nobody's.
    EXPECT_EQ(
        post("/Leaderboard/Leaderboard_.php", "name=" + n + "&money=1&tutorial=1", "a").status, 404)
        << n;
  }
  EXPECT_EQ(dump_of(*storage_), before);
}

TEST_P(NamesTest, LettersOfAnyScriptAndSymbolsAreNames) {
  struct Case {
    const char* encoded;
    const char* name;
  };
  const Case cases[] = {
      {"%D0%9C%D0%B0%D0%B9%D0%BD%D0%B5%D1%80", "Майнер"},
      {"%E2%82%BF%20Rig", "₿ Rig"},
      {"%F0%9F%92%8E", "\U0001F48E"},  // four bytes
      {"%EF%BF%BD", "\uFFFD"},
      // 32 two-byte letters: exactly 64 bytes.
      {"%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF"
       "%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF%D0%AF"
       "%D0%AF%D0%AF",
       "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ"},
  };
  int code = 2000000;
  for (const Case& c : cases) {
    const std::string install = "i" + std::to_string(++code);
    const std::string code_text = std::to_string(code);
    make_player(code, install);
    EXPECT_EQ(ok("/Users/GetEmail.php",
                 std::string("username=") + c.encoded + "&email=null&code=" + code_text, install),
              "1");
    EXPECT_EQ(player(code)->name, c.name);
    EXPECT_EQ(ok("/Get_House_balance.php",
                 "code=" + code_text + "&logo=1&company_name=" + std::string(c.encoded), install),
              "1");
    EXPECT_EQ(player(code)->company, c.name);
  }
  // The leaderboard report claims a good name as the registration would.
  EXPECT_EQ(ok("/Leaderboard/Leaderboard_.php", "name=%C3%89lise&money=1&tutorial=1", "a"), "1");
  EXPECT_EQ(player(1111111)->name, "Élise");
}

HOMERIG_HANDLER_BACKENDS(NamesTest);

// The key lowers the letters that have a case and keeps everything else, byte for byte: two names
// that differ in anything but case keep apart.
TEST(NameKey, LowersCaseAndKeepsEverythingElse) {
  struct Case {
    const char* name;
    const char* key;
  };
  for (const Case& c : {
           Case{"Acme Rigs", "acme rigs"},
           Case{"ÀÉÎÕÜ Þ", "àéîõü þ"},
           Case{"×÷ß", "×÷ß"},  // no case: the signs, and ß (whose capital lies elsewhere)
           Case{"ĀČĘĞĲĹŁŇŊŒŸŹŽ", "āčęğĳĺłňŋœÿźž"},
           Case{"ĂăĽľ", "ăăľľ"},  // either case in, one out
           Case{"ΑΒΓΣΩ Ϊ", "αβγσω ϊ"},
           Case{"МАЙНЕР Ёж ЇЂ", "майнер ёж їђ"},
           Case{"Ѡ Ҋ Ҿ", "ѡ ҋ ҿ"},
           Case{"₿ 123 💎", "₿ 123 💎"},
           Case{"Miner\xFF\xC3", "miner\xff\xc3"},
       }) {
    EXPECT_EQ(name_key(c.name), c.key) << c.name;
  }
  // Bytes that are not UTF-8 stay as they are.
  EXPECT_EQ(name_key("A\xFF\xC3"
                     "B\xE0\x80\x80"),
            "a\xFF\xC3"
            "b\xE0\x80\x80");
  EXPECT_NE(name_key("Шахтёр"), name_key("Шахтер"));
}

}  // namespace
}  // namespace homerig
