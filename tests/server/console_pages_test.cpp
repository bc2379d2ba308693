// What the operator's console shows and does: players found and shown, actions through the admin
// verbs answered with what changed, the settings table, the leaderboard, the audit, the
// overview, and the page's own files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "console_test_fixture.h"
#include "service/request_series.h"

namespace homerig {
namespace {

using Json = nlohmann::json;
// Does not throw on text that is not JSON, so the tests can check what came back themselves.
Json body_json(const HttpOut& out) { return Json::parse(out.body, nullptr, false); }

// Each test starts from the same five players and one signed-in session. Their codes, names and
// number are built into the expected lists, places and counts below, so adding a player here
// changes those results.
class ConsolePages : public ConsoleTest {
 protected:
  void SetUp() override {
    make_player(1234567, "a", "Alice");
    make_player(2222222, "b", "Alicia");
    make_player(3333333, "c", "Bob");
    make_player(1234, "d", "1234567x");  // a name of digits, found by its start
    make_player(4444444, "e");           // no name
    session_ = signed_in();
  }

  // Keeps the order of the answer, so comparing with a list checks the sorting as well as the
  // matches.
  std::vector<std::int32_t> codes(const Json& players) {
    std::vector<std::int32_t> out;
    for (const auto& p : players) out.push_back(p["code"]);
    return out;
  }

  Session session_;
};

TEST_P(ConsolePages, PlayersAreFoundByTheirCodeAndByTheStartOfTheirNamePageByPage) {
  struct Case {
    std::string query;
    std::vector<std::int32_t> codes;
  };
  // An empty query lists the named players by name, digits before letters, so 1234 with its name
  // "1234567x" comes first and the unnamed 4444444 is absent. With four of them, offset 2 gives
  // the last two and offset 4 an empty list, not an error.
  const Case cases[] = {
      {"q=ali", {1234567, 2222222}},
      {"q=%20ALICI%20", {2222222}},    // blanks around it dropped, case ignored
      {"q=1234567", {1234567, 1234}},  // the code first, then the names that start with it
      {"q=4444444", {4444444}},        // a code finds a player without a name too
      {"q=0001234", {}},               // not a code in its one form, and no name starts so
      {"q=zed", {}},
      {"q=", {1234, 1234567, 2222222, 3333333}},
      {"q=&limit=2", {1234, 1234567}},
      {"q=&limit=2&offset=2", {2222222, 3333333}},
      {"q=&limit=2&offset=4", {}},
  };
  for (const auto& c : cases) {
    const HttpOut out = get("/console/api/players?" + c.query, session_);
    ASSERT_EQ(out.status, 200) << c.query;
    const Json found = body_json(out);
    ASSERT_TRUE(found.is_array()) << out.body;
    EXPECT_EQ(codes(found), c.codes) << c.query;
  }
  const Json one = body_json(get("/console/api/players?q=Bob", session_));
  EXPECT_EQ(one[0]["name"], "Bob");
}

TEST_P(ConsolePages, APlayersPageHoldsTheirMirrorFriendsRequestsTransfersCompanyAndPlace) {
  // The starting balance for the sums below: 500 less the two transfers of 120 and 30 leaves 350.
  // The comma in the bitcoin value is read as a decimal point and shown as "1.5".
  ok("/Get_Money_Bit.php", "code=1234567&balance=500&bitcoin=1,5", "a");
  admin({"friend", "add", "1234567", "2222222"});
  ok("/Send_money.php", "code=2222222&dollars=120", "a");
  ok("/Send_money.php", "code=2222222&dollars=30", "a");
  // One request in each direction, so that the received and the sent list cannot be mistaken for
  // each other. The friend is given once by name and once by code.
  ASSERT_EQ(ok("/Friend_Request.php", "code=3333333&friend=Alice", "c"), "sent");
  ASSERT_EQ(ok("/Friend_Request.php", "code=1234567&friend=4444444", "a"), "sent");
  ok("/Get_House_balance.php", "code=1234567&logo=2&company_name=Rigs", "a");
  ok("/Company_capital.php", "code=1234567&capital=900", "a");
  ok("/Leaderboard/Leaderboard_.php", "name=Alice&money=5", "a");
  ok("/Leaderboard/Leaderboard_.php", "name=Bob&money=9", "c");
  admin({"reentry", "1234567", "s3cr3t"});

  const HttpOut out = get("/console/api/players/1234567", session_);
  ASSERT_EQ(out.status, 200);
  EXPECT_EQ(out.body.find("s3cr3t"), std::string::npos) << "the re-entry word is not shown";
  const Json p = body_json(out);
  EXPECT_EQ(p["name"], "Alice");
  EXPECT_EQ(p["mirror"]["balancedollars"], "350");
  EXPECT_EQ(p["mirror"]["balance"], "1.5");
  // The page tells only that a word is set, while the body as a whole is searched for the word
  // itself.
  EXPECT_EQ(p["reentry_set"], true);
  // Bob reported 9 and Alice 5, which puts her second.
  EXPECT_EQ(p["leaderboard"], (Json{{"value", 5.0}, {"place", 2}}));
  EXPECT_EQ(p["company"]["name"], "Rigs");
  EXPECT_EQ(p["company"]["capital"], 900);
  EXPECT_EQ(p["friends"], (Json::array({{{"code", 2222222}, {"name", "Alicia"}}})));
  ASSERT_EQ(p["friend_requests"]["received"].size(), 1u);
  EXPECT_EQ(p["friend_requests"]["received"][0]["code"], 3333333);
  EXPECT_EQ(p["friend_requests"]["received"][0]["name"], "Bob");
  ASSERT_EQ(p["friend_requests"]["sent"].size(), 1u);
  EXPECT_EQ(p["friend_requests"]["sent"][0]["code"], 4444444);

  // The receiving side of the transfers: both still wait, 120 + 30 = 150. A player without a
  // company has null there.
  const Json bob = body_json(get("/console/api/players/2222222", session_));
  EXPECT_EQ(bob["transfers_waiting"]["count"], 2);
  EXPECT_EQ(bob["transfers_waiting"]["dollars"], 150);
  EXPECT_EQ(bob["transfers_waiting"]["list"][0]["from_name"], "Alice");
  EXPECT_EQ(bob["company"], nullptr);
  // Bob and Alice have values and take places 1 and 2. The two named players without one follow,
  // 1234 before 2222222.
  EXPECT_EQ(bob["leaderboard"]["place"], 4) << "named: ranked with no value reported";
  EXPECT_EQ(body_json(get("/console/api/players/4444444", session_))["leaderboard"]["place"], 0)
      << "no name, no place";

  EXPECT_EQ(get("/console/api/players/7777777", session_).status, 404);
  // A code with leading zeros is not read as the number 7; it is answered like an unknown player.
  EXPECT_EQ(get("/console/api/players/007", session_).status, 404);
}

TEST_P(ConsolePages, AMirrorValueThatIsNotUtf8IsShownReplacedNotFailed) {
  storage_->transact(TxMode::Write, [](StorageTx& tx) {
    // Written straight into storage, so the bytes arrive there as they are. 0xFF is never valid in
    // UTF-8, and 0xC3 needs a continuation byte that the bracket is not.
    tx.set_mirror(1234567, "email", "a\xFF\xC3(b");
    return true;
  });
  const HttpOut out = get("/console/api/players/1234567", session_);
  ASSERT_EQ(out.status, 200) << out.body;
  // Each bad byte becomes one U+FFFD, and the bracket after the second survives. The JSON library
  // throws by default when it writes invalid UTF-8, so without the replacement the page could not
  // be shown.
  EXPECT_EQ(body_json(out)["mirror"]["email"], "a\xEF\xBF\xBD\xEF\xBF\xBD(b");
}

TEST_P(ConsolePages, AnActionRunsItsVerbAndAnswersWhatChanged) {
  // A null body is sent as an empty one. Null changes mean that the answer's list is not looked
  // at, while an empty array demands a list with nothing in it.
  struct Case {
    std::string method, target;
    Json body;
    int status;
    Json changes;
  };
  // The cases build on each other and must keep their order: the ban goes from 0 to 2 to 3, and
  // setting 3 again succeeds with no change. The friend removed in one case was added before, and
  // removing them a second time is refused. Values may come as text, number or boolean.
  const Case cases[] = {
      {"POST",
       "/console/api/players/1234567/ban",
       {{"value", "2"}},
       200,
       Json::array({{{"field", "ban"}, {"before", "0"}, {"after", "2"}}})},
      {"POST",
       "/console/api/players/1234567/ban",
       {{"value", 3}},
       200,
       Json::array({{{"field", "ban"}, {"before", "2"}, {"after", "3"}}})},
      {"POST", "/console/api/players/1234567/ban", {{"value", "3"}}, 200, Json::array()},
      {"POST", "/console/api/players/1234567/sanction", {{"value", "x"}}, 400, Json::array()},
      {"POST",
       "/console/api/players/1234567/ads-off",
       {{"value", true}},
       200,
       Json::array({{{"field", "ads_off"}, {"before", "0"}, {"after", "1"}}})},
      {"POST",
       "/console/api/players/1234567/reentry",
       {{"value", "s3cr3t"}},
       200,
       Json::array({{{"field", "reentry"}, {"before", "not set"}, {"after", "set"}}})},
      {"POST",
       "/console/api/players/1234567/friends",
       {{"friend", "3333333"}},
       200,
       Json::array({{{"field", "friends"}, {"before", ""}, {"after", "3333333"}}})},
      {"POST", "/console/api/players/1234567/friends", {{"friend", 1234567}}, 400, Json::array()},
      {"DELETE", "/console/api/players/1234567/friends/3333333", nullptr, 200,
       Json::array({{{"field", "friends"}, {"before", "3333333"}, {"after", ""}}})},
      {"DELETE", "/console/api/players/1234567/friends/3333333", nullptr, 400, Json::array()},
      {"POST", "/console/api/players/9999999/ban", {{"value", "1"}}, 400, Json::array()},
      {"POST", "/console/api/players/1234567/ban", {{"state", "1"}}, 400, nullptr},
      {"POST", "/console/api/players/1234567/ban", "not an object", 400, nullptr},
      {"POST", "/console/api/players/1234567/solution", {{"value", "1"}}, 404, nullptr},
  };
  for (const auto& c : cases) {
    // Taken anew for each case, since the earlier ones have changed the data.
    const std::string before = dump_of(*storage_);
    const HttpOut out = send(c.method, c.target, c.body.is_null() ? "" : c.body.dump(), session_,
                             session_.csrf, "192.0.2.8");
    EXPECT_EQ(out.status, c.status) << c.target << " " << c.body << ": " << out.body;
    const Json answer = body_json(out);
    // Indexing a const Json needs the key to be there, so the list is read only where the case
    // expects one.
    if (!c.changes.is_null()) {
      EXPECT_EQ(answer["changes"], c.changes) << c.target << " " << c.body;
    }
    if (c.status >= 400) {
      // A refused action may still leave a row in the trail, so the trail is taken out of both
      // dumps and the rest must be equal.
      EXPECT_EQ(without_trail(dump_of(*storage_)), without_trail(before))
          << c.target << " " << c.body;
    }
    // The word is sent in one case and must not come back in any answer; its change is reported as
    // "not set" to "set".
    EXPECT_EQ(out.body.find("s3cr3t"), std::string::npos) << out.body;
  }
  EXPECT_EQ(player(1234567)->ban, 3);
  EXPECT_EQ(player(1234567)->reentry, "s3cr3t");
  const Json audit = body_json(get("/console/api/audit", session_));
  // The newest row is a refused ban, although the last case asked for an unknown verb: that one is
  // answered 404 and leaves no row.
  EXPECT_EQ(audit[0]["verb"], "ban");
  EXPECT_EQ(audit[0]["outcome"], "refused");
  EXPECT_EQ(audit[0]["origin"], "192.0.2.8");
  EXPECT_EQ(audit[0]["source"], "console");
}

TEST_P(ConsolePages, SettingsAreTheOperatorTableChangedOnlyThroughTheirVerbs) {
  const Json settings = body_json(get("/console/api/settings", session_));
  // Gives null for a verb that is not in the table, which the assertion below catches before its
  // arguments are indexed.
  const auto verb = [&](const std::string& name) {
    for (const auto& s : settings) {
      if (s["verb"] == name) return s;
    }
    return Json();
  };
  ASSERT_FALSE(verb("course").is_null());
  EXPECT_EQ(verb("course")["arguments"][0]["value"], "1000");
  EXPECT_EQ(verb("course-drift")["arguments"].size(), 2u);
  EXPECT_EQ(verb("course-drift")["arguments"][1]["key"], "course_drift_hours");
  EXPECT_EQ(verb("course-drift")["arguments"][0]["max"], 100);
  EXPECT_FALSE(verb("min-version")["arguments"][0]["whole"]);

  // Sends the values as one array in the order of the verb's arguments, together with the
  // session's CSRF token.
  const auto put = [&](const std::string& name, const Json& values) {
    return send("PUT", "/console/api/settings/" + name, Json{{"values", values}}.dump(), session_,
                session_.csrf);
  };
  // Text and number may be mixed in one request. The answer gives both as text, one change for
  // each argument.
  const HttpOut drift = put("course-drift", {"5", 12});
  EXPECT_EQ(drift.status, 200) << drift.body;
  EXPECT_EQ(body_json(drift)["changes"],
            (Json::array({{{"field", "course_drift"}, {"before", "0"}, {"after", "5"}},
                          {{"field", "course_drift_hours"}, {"before", "24"}, {"after", "12"}}})));
  // Taken after the accepted change, so the comparison below covers only the refused ones.
  const std::string before = dump_of(*storage_);
  // 101 is one above the maximum of 100 the table gives. The valid 12 beside it must not be stored
  // alone, as the two settings belong together.
  EXPECT_EQ(put("course-drift", {"101", "12"}).status, 400) << "one bad value: neither is set";
  EXPECT_EQ(put("course-drift", {"7"}).status, 400);
  EXPECT_EQ(put("course", {"-1"}).status, 400);
  EXPECT_EQ(put("ban", {"1234567", "2"}).status, 404) << "a player verb is no setting";
  EXPECT_EQ(put("nothing", {"1"}).status, 404);
  // Values have to be an array even for a verb with one argument.
  EXPECT_EQ(
      send("PUT", "/console/api/settings/course", R"({"values":"5"})", session_, session_.csrf)
          .status,
      400);
  EXPECT_EQ(without_trail(dump_of(*storage_)), without_trail(before));
  for (const auto& s : body_json(get("/console/api/settings", session_))) {
    if (s["verb"] == "course") {
      EXPECT_EQ(s["arguments"][0]["value"], "1000") << "the course itself untouched";
    }
  }
  // A value with a blank in it stays one argument and is stored whole, not split as words of a
  // command.
  EXPECT_EQ(put("min-version", {"2.0 beta"}).status, 200);
  for (const auto& s : body_json(get("/console/api/settings", session_))) {
    if (s["verb"] == "min-version") {
      EXPECT_EQ(s["arguments"][0]["value"], "2.0 beta");
    }
  }
}

TEST_P(ConsolePages, TheLeaderboardIsItsFirstHundredPlacesOrAPlayersNeighbours) {
  // The values fall from 1000 to 881, so player 5000000 + i has place i + 1. That ties each
  // expected place below to a code.
  for (int i = 0; i < 120; ++i) {
    const std::string code = std::to_string(5000000 + i), install = "lb" + code;
    make_player(5000000 + i, install, "P" + code);
    ok("/Leaderboard/Leaderboard_.php", "name=P" + code + "&money=" + std::to_string(1000 - i),
       install);
  }
  const Json top = body_json(get("/console/api/leaderboard", session_));
  // More players have values than the list shows, so the cap is what ends it at 100.
  ASSERT_EQ(top["rows"].size(), 100u);
  EXPECT_EQ(top["rows"][0],
            (Json{{"place", 1}, {"code", 5000000}, {"name", "P5000000"}, {"value", 1000.0}}));
  EXPECT_EQ(top["rows"][99]["place"], 100);
  EXPECT_EQ(top["rows"][99]["code"], 5000099);

  // The neighbours are up to five places on either side. Around place 3 that would be -2 to 8, cut
  // to 1 to 8.
  const Json near = body_json(get("/console/api/leaderboard?around=5000002", session_));
  EXPECT_EQ(near["place"], 3);
  ASSERT_EQ(near["rows"].size(), 8u) << "places 1 to 8: none above the first";
  EXPECT_EQ(near["rows"][0]["place"], 1);
  // The four named players of SetUp have no value: places 121 to 124, the last ones.
  const Json last = body_json(get("/console/api/leaderboard?around=5000119", session_));
  // Here the window of 115 to 125 is cut at the other end, because 124 players are named.
  EXPECT_EQ(last["place"], 120);
  ASSERT_EQ(last["rows"].size(), 10u) << "places 115 to 124: none below the last";
  EXPECT_EQ(last["rows"][0]["place"], 115);
  EXPECT_EQ(get("/console/api/leaderboard?around=4444444", session_).status, 404) << "unnamed";
}

TEST_P(ConsolePages, TheAuditIsEveryActionNewestFirstPageByPage) {
  // Seven values from 100 to 106, each different, so a row is recognised by its argument.
  for (int i = 0; i < 7; ++i) {
    change("PUT", "/console/api/settings/course",
           Json{{"values", {std::to_string(100 + i)}}}.dump(), session_);
  }
  const Json first = body_json(get("/console/api/audit?limit=3", session_));
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0]["arguments"], "106");
  EXPECT_EQ(first[2]["arguments"], "104");
  // The id of the last row seen is the cursor and is itself left out: after 104 the next page
  // begins with 103. Unlike an offset, it does not shift when new rows are added in between.
  const Json next = body_json(get(
      "/console/api/audit?limit=3&before=" + std::to_string(first[2]["id"].get<int>()), session_));
  EXPECT_EQ(next[0]["arguments"], "103");
  const Json all = body_json(get("/console/api/audit?limit=100", session_));
  // Making the players in SetUp leaves no rows; only the sign-in there does, and it is the oldest.
  ASSERT_EQ(all.size(), 8u) << "seven settings and the sign-in";
  EXPECT_EQ(all.back()["verb"], "sign-in");
}

TEST_P(ConsolePages, TheOverviewNamesTheServerItsHealthAndTheLastHourOfRequests) {
  // Opened by hand, so that the count below is not merely a counter's initial zero.
  metrics_.connection_opened();
  Json o = body_json(get("/console/api/overview", session_));
  EXPECT_EQ(o["version"], "9.9");
  EXPECT_EQ(o["database"], "sqlite");
  EXPECT_EQ(o["storage"]["ok"], true);
  EXPECT_EQ(o["ready"]["ok"], true);
  EXPECT_EQ(o["connections_open"], 1);
  EXPECT_EQ(o["series"]["slot_seconds"], RequestSeries::kSlotSeconds);
  EXPECT_EQ(o["series"]["requests_per_second"].size(), RequestSeries::kSlots);
  // The series ends with the current ten-second slot and begins 359 slots earlier, 360 in all or
  // 3600 seconds. The division rounds the start down to a whole slot.
  EXPECT_EQ(o["series"]["start"], (now_ / 10 - 359) * 10);
}

TEST_P(ConsolePages, ThePageIsServedFromItsFilesAndNothingElse) {
  const HttpOut page = send("GET", "/console/");
  EXPECT_EQ(page.status, 200);
  EXPECT_EQ(page.content_type, "text/html; charset=utf-8");
  // Forbids other pages to frame the console, so its buttons cannot be laid under something else.
  EXPECT_NE(header(page, "Content-Security-Policy").find("frame-ancestors 'none'"),
            std::string::npos);
  EXPECT_EQ(send("GET", "/console/console.js").content_type, "text/javascript; charset=utf-8");
  HttpIn again;
  again.method = "GET";
  again.target = "/console/index.html";
  // Sending the tag back asks whether the page has changed. The same file under its full name
  // answers 304, so both addresses share one tag.
  again.if_none_match = header(page, "ETag");
  EXPECT_EQ(console_->handle(again).status, 304);
  // Without the closing slash the page's relative links would resolve against the root, so the
  // browser is sent on to the address that has it.
  const HttpOut bare = send("GET", "/console");
  EXPECT_EQ(bare.status, 308);
  EXPECT_EQ(header(bare, "Location"), "/console/");
  // A real file for the climbing targets to aim at. They try ".." plainly and percent-encoded, a
  // folder name within the path, a doubled slash before an absolute path, an unknown name and a
  // hidden one; each is answered as not found.
  std::ofstream(dir_->path() / "secret.txt") << "not the console's";
  for (const std::string target :
       {"/console/../secret.txt", "/console/%2e%2e/secret.txt", "/console/page/index.html",
        "/console//etc/passwd", "/console/nothing.js", "/console/.hidden"}) {
    EXPECT_EQ(send("GET", target).status, 404) << target;
  }
  // The path is known but the method is not allowed, hence 405 and not 404.
  EXPECT_EQ(send("POST", "/console/").status, 405);
}

TEST_P(ConsolePages, APageFolderWithoutItsFilesIsAnsweredAsMissingAndTheApiStillWorks) {
  // Only the folder differs from the working setup, so the different answer comes from the missing
  // files. Constructing the service must succeed all the same.
  ConsoleSetup s = setup();
  s.files_dir = (dir_->path() / "no-such-folder").string();
  ConsoleService missing(*storage_, metrics_, token_, nullptr, s);
  HttpIn in;
  in.method = "GET";
  in.target = "/console/";
  // 503 and not 404: the address is right, but the server cannot serve it at present.
  EXPECT_EQ(missing.handle(in).status, 503);
  in.method = "POST";
  in.target = "/console/api/session";
  in.body = std::string("token=") + kToken;
  // Sign-in needs no page files, so it works on the same service object.
  EXPECT_EQ(missing.handle(in).status, 200);
}

// Registers the tests above for their parameters; a new TEST_P on this class is covered by it too.
HOMERIG_HANDLER_BACKENDS(ConsolePages);

}  // namespace
}  // namespace homerig
