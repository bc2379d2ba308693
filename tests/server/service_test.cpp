// The request pipeline without sockets: limits, routing and the log line.
#include <gtest/gtest.h>

#include "admin/admin_service.h"
#include "config.h"
#include "failing_storage.h"
#include "open_storage.h"
#include "service/game_service.h"

namespace homerig {
namespace {

// Calls the game and admin services' handle() directly with hand-built requests and checks the
// status, the body, the collected log lines and the metrics text. The fixture builds a GameService
// over an in-memory SQLite database with very small limits, and its log sink fills the two vectors
// the tests read. Tests that need other limits or a failing database build a second service on the
// same storage and metrics. Each test gets a new fixture, so players, budgets and counters start
// from nothing.
class ServiceTest : public ::testing::Test {
 protected:
  ServiceTest() {
    std::string error;
    storage_ = open_storage("sqlite::memory:", error);
    // Small enough to exceed with short bodies: code, a, b, c and d make five fields against four,
    // and a value of 40 bytes is over 32.
    config_.game.max_fields = 4;
    config_.game.max_field_bytes = 32;
    config_.game.rate_per_code = 0.001;  // no refill within a test
    config_.game.burst_per_code = 3;
    config_.game.rate_per_address = 0;
    service_ = std::make_unique<GameService>(*storage_, config_.game, metrics_,
                                             [this](LogLevel level, std::string_view line) {
                                               // The view is copied into a string because the tests
                                               // read it after the call has returned. Both vectors
                                               // grow together, so levels_[i] belongs to log_[i].
                                               log_.emplace_back(line);
                                               levels_.push_back(level);
                                             });
  }
  HttpOut post(const std::string& target, const std::string& body,
               const std::string& install = "s") {
    // The fields are filled by position: method, target, install, body, peer address,
    // authorization. Most are strings, so a swapped pair would still compile.
    return service_->handle({"POST", target, install, body, "127.0.0.1", ""});
  }

  std::unique_ptr<Storage> storage_;
  ServerConfig config_;
  Metrics metrics_;
  std::vector<std::string> log_;
  std::vector<LogLevel> levels_;
  // Declared last so that it is destroyed first, while the storage, metrics and log vectors it
  // works with still exist.
  std::unique_ptr<GameService> service_;
};

// Two of the refused CheckEm bodies name code 1234567, which a handler run would have registered.
// The 404 from Check_inf at the end therefore shows that the refusal came first.
TEST_F(ServiceTest, LimitsAndRoutingRefuseBeforeAnyHandlerRuns) {
  struct Case {
    std::string method, target, body;
    int status;
  };
  for (const Case& c : {
           Case{"POST", "/Nope.php", "code=1", 404},
           Case{"GET", "/CheckEm.php", "", 405},
           Case{"POST", "/OpenAd.php", "", 405},
           Case{"POST", "/CheckEm.php", "code=1234567&a=1&b=2&c=3&d=4", 400},  // too many fields
           Case{"POST", "/CheckEm.php", "code=1234567&a=" + std::string(40, 'y'), 400},
           Case{"POST", "/CheckEm.php", "code=%zz", 400},
       }) {
    EXPECT_EQ(service_->handle({c.method, c.target, "s", c.body, "127.0.0.1", ""}).status, c.status)
        << c.method << " " << c.target;
  }
  // None of those created the player.
  EXPECT_EQ(post("/Check_inf.php", "code=1234567").status, 404);
}

TEST_F(ServiceTest, QueryStringIsIgnoredForRouting) {
  EXPECT_EQ(service_->handle({"GET", "/OpenAd.php?x=1", "", "", "127.0.0.1", ""}).body, "0");
}

// With a burst of 3, creating the player, storing the score and reading it back spend the whole
// budget of code 1234567, so the fourth request gets 429.
TEST_F(ServiceTest, RatePerCodeRefusesWithoutChangingAnything) {
  EXPECT_EQ(post("/CheckEm.php", "code=1234567").status, 200);
  EXPECT_EQ(post("/Get_Score.php", "code=1234567&score=5").status, 200);
  EXPECT_EQ(post("/Score.php", "code=1234567").body, "5");
  EXPECT_EQ(post("/Get_Score.php", "code=1234567&score=9").status, 429);
  EXPECT_EQ(post("/CheckEm.php", "code=7654321", "t").status, 200);  // other codes go on
  EXPECT_NE(metrics_.prometheus_text().find("homerig_rate_limited_total 1"), std::string::npos);
}

// Another install naming a player's code is refused by the handler, and must not leave the
// owner's own next request refused by the rate limit either.
TEST_F(ServiceTest, OnlyACodesOwnInstallSpendsItsBudget) {
  EXPECT_EQ(post("/CheckEm.php", "code=1234567", "owner").status, 200);
  // Far more requests than the burst of 3. Either status is right: 403 while the sender still has
  // budget, 429 once it is spent.
  for (int i = 0; i < 200; ++i) {
    const int status = post("/Get_Score.php", "code=1234567&score=1", "mallory").status;
    EXPECT_TRUE(status == 403 || status == 429) << status;
  }
  // Creating the player took one of the owner's three requests, so this one and the next just fit.
  // Had a single foreign request been charged to the owner, the second would get 429.
  EXPECT_EQ(post("/Get_Score.php", "code=1234567&score=5", "owner").status, 200);
  EXPECT_EQ(post("/Score.php", "code=1234567", "owner").body, "5");
  // The foreign requests ran out of a budget of their own.
  EXPECT_EQ(post("/Get_Score.php", "code=1234567&score=1", "mallory").status, 429);
}

TEST_F(ServiceTest, RefusedForeignRequestsCountAgainstTheSendersAddress) {
  config_.game.rate_per_address = 0.001;
  config_.game.burst_per_address = 10;
  // Built anew after the settings change, so that the address limit is in force from the first
  // request. The empty sink keeps its lines out of log_.
  service_ = std::make_unique<GameService>(*storage_, config_.game, metrics_, LogSink{});
  const auto from = [&](const std::string& peer, const std::string& body,
                        const std::string& install) {
    return service_->handle({"POST", "/Get_Score.php", install, body, peer, ""}).status;
  };
  EXPECT_EQ(
      service_->handle({"POST", "/CheckEm.php", "owner", "code=1234567", "10.0.0.1", ""}).status,
      200);
  for (int i = 0; i < 10; ++i) {
    const int status = from("10.0.0.9", "code=1234567&score=1", "mallory-" + std::to_string(i));
    EXPECT_EQ(status, 403);  // a fresh install each time: only the address stops them
  }
  // The ten refusals used up this address's burst of 10, so the eleventh request gets 429 though
  // it names another code. The owner, at another address, is still served.
  EXPECT_EQ(from("10.0.0.9", "code=7654321&score=1", "mallory"), 429);
  EXPECT_EQ(from("10.0.0.1", "code=1234567&score=2", "owner"), 200);
}

TEST_F(ServiceTest, LogLinesCarryNoSecretAndNoFieldValue) {
  post("/CheckEm.php", "code=1234567", "topsecret-install");
  post("/Users/GetEmail.php", "username=Hidden&email=null&code=1234567", "topsecret-install");
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[1].find("path=/Users/GetEmail.php status=200"), std::string::npos) << log_[1];
  EXPECT_NE(log_[1].find("code=1234567"), std::string::npos);
  for (const auto& line : log_) {
    EXPECT_EQ(line.find("topsecret"), std::string::npos) << line;
    EXPECT_EQ(line.find("Hidden"), std::string::npos) << line;
  }
}

// A database that fails is in the log with its reason, at error, even with request lines off;
// the reason is the database's, with nothing of the request in it. The client gets a plain
// reason, none of the database's words.
TEST_F(ServiceTest, StorageFailuresAreLoggedWithTheirReason) {
  // The first storage call fails, so CheckEm meets the error at once. The wrapped storage itself
  // stays usable.
  FailingStorage failing(*storage_, 1);
  GameService service(failing, config_.game, metrics_,
                      [this](LogLevel level, std::string_view line) {
                        log_.emplace_back(line);
                        levels_.push_back(level);
                      });
  service.set_log_requests(false);
  const auto failed =
      service.handle({"POST", "/CheckEm.php", "s", "code=1234567", "127.0.0.1", ""});
  EXPECT_EQ(failed.status, 500);
  EXPECT_EQ(failed.body, "storage error");
  EXPECT_EQ(service.handle({"POST", "/Nope.php", "s", "code=1234567", "127.0.0.1", ""}).status,
            404);  // not logged: request lines are off
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(levels_[0], LogLevel::Error);
  EXPECT_NE(log_[0].find("path=/CheckEm.php status=500"), std::string::npos) << log_[0];
  // The number comes from std::errc, not a literal, so the expected text follows the platform: on
  // Linux it begins "generic 5: ".
  EXPECT_NE(log_[0].find("error=\"generic " + std::to_string(int(std::errc::io_error)) + ": "),
            std::string::npos)
      << log_[0];
  EXPECT_NE(log_[0].find(" detail=\"made to fail at call 1\""), std::string::npos) << log_[0];
  EXPECT_NE(metrics_.prometheus_text().find("homerig_storage_errors_total 1"), std::string::npos);
}

TEST_F(ServiceTest, MetricsCountByRouteAndStatus) {
  post("/CheckEm.php", "code=1234567");
  post("/CheckEm.php", "code=1234567", "other");
  // A path without a route is counted under "other", so clients cannot add label values by
  // inventing paths.
  post("/Elsewhere/../x.php", "");
  const auto text = metrics_.prometheus_text();
  EXPECT_NE(text.find("homerig_requests_total{path=\"/CheckEm.php\",status=\"200\"} 1"),
            std::string::npos);
  EXPECT_NE(text.find("homerig_requests_total{path=\"/CheckEm.php\",status=\"403\"} 1"),
            std::string::npos);
  EXPECT_NE(text.find("homerig_requests_total{path=\"other\",status=\"404\"} 1"),
            std::string::npos);
  EXPECT_NE(text.find("homerig_request_duration_seconds_count 3"), std::string::npos);
}

// A verb whose database fails is the server's failure (500), not a refused verb (400).
TEST_F(ServiceTest, TheAdminListenerAnswersADatabaseFailureWith500) {
  FailingStorage failing(*storage_, 1);
  AdminService admin(failing, metrics_, "t", {});
  HttpIn request{"POST", "/admin", "", "arg=course&arg=5", "127.0.0.1", "Bearer t", ""};
  const auto failed = admin.handle(request);
  EXPECT_EQ(failed.status, 500) << failed.body;
  EXPECT_TRUE(failed.body.starts_with("database error: ")) << failed.body;
  // The same request object goes to a service whose storage works. Only the bad number is left to
  // refuse, which separates 400 from the 500 above.
  AdminService working(*storage_, metrics_, "t", {});
  request.body = "arg=course&arg=x";
  EXPECT_EQ(working.handle(request).status, 400);
}

}  // namespace
}  // namespace homerig
