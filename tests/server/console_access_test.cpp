// Who gets into the operator's console: the sign-in with the admin token, the session cookie, the
// CSRF token every change needs, the limit on wrong tokens, and how a session ends.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "console_test_fixture.h"

namespace homerig {
namespace {

using Json = nlohmann::json;
// With exceptions turned off, a body that is not JSON gives a discarded value instead of a parse
// exception.
Json json(const HttpOut& out) { return Json::parse(out.body, nullptr, false); }

using ConsoleAccess = ConsoleTest;

TEST_P(ConsoleAccess, SignInGivesAStrictHttpOnlyCookieAndACsrfTokenAndAWrongTokenNeither) {
  const HttpOut out = send("POST", "/console/api/session", std::string("token=") + kToken);
  ASSERT_EQ(out.status, 200) << out.body;
  EXPECT_EQ(out.content_type, "application/json; charset=utf-8");
  // HttpOnly keeps the cookie from page scripts, SameSite=Strict keeps other sites' requests from
  // carrying it, and the path limits it to the console's own addresses.
  const std::string cookie = header(out, "Set-Cookie");
  EXPECT_TRUE(cookie.starts_with("homerig_console=")) << cookie;
  EXPECT_NE(cookie.find("; HttpOnly"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("; SameSite=Strict"), std::string::npos) << cookie;
  EXPECT_NE(cookie.find("; Path=/console/"), std::string::npos) << cookie;
  // The page gets this token in the body because its script cannot read the cookie. If the cookie
  // contained it, holding one would mean holding both.
  const std::string csrf = json(out)["csrf"];
  EXPECT_EQ(csrf.size(), 64u);
  EXPECT_EQ(cookie.find(csrf), std::string::npos) << "the CSRF token is not the session";
  EXPECT_EQ(out.body.find(kToken), std::string::npos);

  // Six refusals from one address would run into the limit of five and answer 429 in place of 401.
  // The bodies cover a wrong, an empty and an absent value, a misnamed field, one character too
  // many and, percent-encoded, one too few.
  int address = 0;
  for (const std::string body : {"token=wrong", "token=", "", "tok=the-admin-token",
                                 "token=the-admin-tokenX", "token=the%2Dadmin%2Dtoke"}) {
    // Each from an address of its own, below the limit of wrong tokens.
    const HttpOut refused = send("POST", "/console/api/session", body, std::nullopt, "",
                                 "10.0.0." + std::to_string(++address));
    EXPECT_EQ(refused.status, 401) << body;
    EXPECT_EQ(header(refused, "Set-Cookie"), "") << body;
  }
  // The form's own encoding is read: the token may hold any character.
  token_.set("a b&c");
  // In form encoding the plus is a blank and %26 an ampersand, so this decodes to exactly the
  // token just set.
  EXPECT_EQ(send("POST", "/console/api/session", "token=a+b%26c").status, 200);
}

TEST_P(ConsoleAccess, EveryChangeWithoutTheSessionsCsrfTokenIs403WhateverThePathAndChangesNothing) {
  const Session session = signed_in();
  const Session other = signed_in();
  // Taken after both sign-ins, because each of those adds a row to the trail, which is part of the
  // dump.
  const std::string before = dump_of(*storage_);
  struct Change {
    std::string method, target, body;
  };
  // Unknown paths, an unsupported method and a malformed player code are included on purpose: the
  // CSRF check has to come before routing, or these would answer something other than 403.
  const Change changes[] = {
      {"POST", "/console/api/players/1234567/ban", R"({"value":"2"})"},
      {"POST", "/console/api/players/1234567/friends", R"({"friend":"7654321"})"},
      {"DELETE", "/console/api/players/1234567/friends/7654321", ""},
      {"PUT", "/console/api/settings/course", R"({"values":["5"]})"},
      {"DELETE", "/console/api/session", ""},
      {"POST", "/console/api/nowhere", ""},
      {"PATCH", "/console/api/settings/course", ""},
      {"PUT", "/console/api/players/x/ban", ""},
  };
  struct Way {
    const char* what;
    std::optional<Session> session;
    std::string csrf;
  };
  // Each way is tried on each change. The fourth sends a valid token with no session and still
  // gets 403, not the 401 that reads give.
  const Way ways[] = {
      {"no header", session, ""},
      {"a wrong token", session, std::string(64, '0')},
      {"another session's token", session, other.csrf},
      {"the token without its cookie", std::nullopt, session.csrf},
      {"the session id as the token", session, session.cookie},
  };
  for (const auto& c : changes) {
    for (const auto& w : ways) {
      const HttpOut out = send(c.method, c.target, c.body, w.session, w.csrf);
      EXPECT_EQ(out.status, 403) << c.method << " " << c.target << " with " << w.what;
    }
  }
  EXPECT_EQ(dump_of(*storage_), before);
  EXPECT_EQ(get("/console/api/players?q=", session).status, 200) << "no refused sign-out ended it";
  // The same kind of request with the right token succeeds, so the refusals above were due to the
  // token and not to the request.
  EXPECT_EQ(change("PUT", "/console/api/settings/course", Json({{"values", {"5"}}}).dump(), session)
                .status,
            200);
}

TEST_P(ConsoleAccess, EveryReadNeedsALiveSessionCookie) {
  make_player(1234567, "a", "Alice");
  const Session session = signed_in();
  // The unknown path is listed too: without a session it answers 401 like the real ones, and with
  // a session anything but 401.
  const std::string reads[] = {"/console/api/players?q=Al", "/console/api/players/1234567",
                               "/console/api/overview",     "/console/api/leaderboard",
                               "/console/api/settings",     "/console/api/economy",
                               "/console/api/audit",        "/console/api/nowhere"};
  for (const auto& target : reads) {
    EXPECT_EQ(send("GET", target).status, 401) << target;
    // A cookie of the right length that belongs to no session counts as no cookie.
    EXPECT_EQ(send("GET", target, "", Session{std::string(64, 'a'), ""}).status, 401) << target;
    EXPECT_NE(get(target, session).status, 401) << target;
  }
  // The page's own files are no secret: the page has to load to offer the sign-in.
  EXPECT_EQ(send("GET", "/console/").status, 200);
  // This one read answers 200 without a session. With one it returns the same CSRF token again, so
  // a reloaded page can go on making changes.
  const Json state = json(send("GET", "/console/api/session"));
  EXPECT_EQ(state, (Json{{"signed_in", false}}));
  EXPECT_EQ(json(get("/console/api/session", session))["csrf"], session.csrf);
}

TEST_P(ConsoleAccess, WrongTokensAreLimitedPerAddressAndARightOneSpendsNoTry) {
  // Ten right tokens are twice the number of tries, so a right one cannot be counted. Five wrong
  // ones from the second address then use up its tries.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(sign_in(kToken, "10.0.0.1")) << "sign-in " << i;
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(sign_in("wrong", "10.0.0.2"));
  const HttpOut limited = send("POST", "/console/api/session", std::string("token=") + kToken,
                               std::nullopt, "", "10.0.0.2");
  EXPECT_EQ(limited.status, 429) << "out of tries, even with the right token";
  EXPECT_EQ(header(limited, "Retry-After"), "13");
  EXPECT_TRUE(sign_in(kToken, "10.0.0.3")) << "another address";
  // The clock is moved by hand. A try comes back after about 12 seconds: at 11.9 the address is
  // still refused, at 12.1 it has one. The right token leaves that try unspent, the wrong one
  // takes it, and the next request is limited again.
  steady_ += 11.9;
  EXPECT_EQ(send("POST", "/console/api/session", "token=x", std::nullopt, "", "10.0.0.2").status,
            429);
  steady_ += 0.2;  // a try came back: one
  EXPECT_TRUE(sign_in(kToken, "10.0.0.2"));
  EXPECT_FALSE(sign_in("wrong", "10.0.0.2"));
  EXPECT_EQ(send("POST", "/console/api/session", "token=x", std::nullopt, "", "10.0.0.2").status,
            429);
}

TEST_P(ConsoleAccess, ASessionEndsAtSignOutWhenIdleAtTwelveHoursAndWithANewToken) {
  // Asking is itself a use of the session, so each call that finds it alive restarts its idle
  // time.
  const auto alive = [&](const Session& s) {
    return get("/console/api/settings", s).status == 200;
  };
  const Session out = signed_in();
  const HttpOut signed_out = change("DELETE", "/console/api/session", "", out);
  EXPECT_EQ(signed_out.status, 200);
  EXPECT_NE(header(signed_out, "Set-Cookie").find("Max-Age=0"), std::string::npos);
  EXPECT_FALSE(alive(out));

  const Session idle = signed_in();
  // One second short of the limit the session lives and is renewed. A full kIdle after that use it
  // has ended, so the limit itself is already too late.
  steady_ += ConsoleSessions::kIdle - 1;
  EXPECT_TRUE(alive(idle));
  steady_ += ConsoleSessions::kIdle;
  EXPECT_FALSE(alive(idle)) << "idle for the idle time since its last use";

  const Session busy = signed_in();
  const double start = steady_;
  // A use every 600 seconds keeps the idle limit out of play. The loop stops at most 600 seconds
  // before kMost, so the final failure can come only from the session's total age.
  while (steady_ < start + ConsoleSessions::kMost - 600) {
    steady_ += 600;
    ASSERT_TRUE(alive(busy)) << steady_ - start;
  }
  steady_ = start + ConsoleSessions::kMost;
  EXPECT_FALSE(alive(busy)) << "twelve hours after its sign-in, however busy";

  const Session kept = signed_in();
  // Setting an equal token keeps the sessions. A different one ends those already open and
  // replaces what sign-in accepts.
  token_.set(kToken);  // a reload that left the token as it was
  EXPECT_TRUE(alive(kept));
  token_.set("a-new-token");
  EXPECT_FALSE(alive(kept));
  EXPECT_FALSE(sign_in(kToken));
  EXPECT_TRUE(sign_in("a-new-token"));
}

TEST_P(ConsoleAccess, SignInsAndSignOutsAreInTheTrail) {
  EXPECT_FALSE(sign_in("wrong", "10.9.9.9"));
  const Session s = signed_in();
  change("DELETE", "/console/api/session", "", s);
  // Reading the trail takes a session, and its own sign-in becomes the newest row. With the
  // refusal, the first sign-in and the sign-out that makes four, newest first.
  const Session reader = signed_in();
  const Json audit = json(get("/console/api/audit", reader));
  ASSERT_EQ(audit.size(), 4u);
  const auto row = [&](std::size_t i) {
    return audit[i]["verb"].get<std::string>() + " " + audit[i]["outcome"].get<std::string>() +
           " " + audit[i]["origin"].get<std::string>();
  };
  EXPECT_EQ(row(0), "sign-in ok 127.0.0.1");
  EXPECT_EQ(row(1), "sign-out ok 127.0.0.1");
  EXPECT_EQ(row(2), "sign-in ok 127.0.0.1");
  EXPECT_EQ(row(3), "sign-in refused 10.9.9.9");
  EXPECT_EQ(dump_of(*storage_).find(kToken), std::string::npos) << "the token is kept nowhere";
}

// TEST_P bodies run only for parameters that an instantiation supplies, so the tests above depend
// on this line.
HOMERIG_HANDLER_BACKENDS(ConsoleAccess);

}  // namespace
}  // namespace homerig
