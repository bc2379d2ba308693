/*
 * These tests run CurlHttpClient against a real HTTP server on the loopback interface. A test
 * sends requests, calls poll() on its own thread until the callbacks have filled its Outcome
 * objects, and then compares them with what the server recorded. The server is declared before the
 * client, so the client and its open transfers are destroyed first. Outcome objects must stay
 * alive and in place while a poll can still deliver to them.
 */
#include "platform/curl/curl_http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/server_link.h"
#include "loopback_http_server.h"
#include "wire/form_codec.h"
#include "wire/server_request.h"

namespace homerig {
namespace {

using loopback::CannedAnswer;
using loopback::LoopbackHttpServer;
using loopback::SeenRequest;
using namespace std::chrono_literals;

// The lengths of the two bodies matter to the body cap test: 2 bytes for the ordinary answer and
// 12 for the missing page.
CannedAnswer answer_by_path(const SeenRequest& request) {
  if (request.target == "/missing.php") return {404, "Not Found", "no such page"};
  return {200, "OK", "5\n"};
}

// The full URL and the bare path are separate fields of the request, and both are filled from the
// same path so that they agree.
HttpRequest post(const LoopbackHttpServer& server, const std::string& path, std::string body,
                 std::vector<std::pair<std::string, std::string>> headers = {}) {
  HttpRequest request;
  request.url = server.url(path);
  request.path = path;
  request.method = HttpMethod::Post;
  request.body = std::move(body);
  request.headers = std::move(headers);
  return request;
}

// Collects the outcome of one send() and the thread its callback ran on.
struct Outcome {
  // Empty means that the callback has not run, which is how poll_until_done() tells a pending
  // transfer from a finished one, failed or not.
  std::optional<HttpResult> result;
  std::thread::id thread;

  // The callback captures this, so the Outcome must be neither moved nor destroyed before it has
  // run.
  HttpClient::Done catcher() {
    return [this](HttpResult r) {
      result = std::move(r);
      thread = std::this_thread::get_id();
    };
  }
};

// Polls as a frame loop would until every outcome has arrived; false if they do not within 10 s.
bool poll_until_done(HttpClient& client, const std::vector<Outcome*>& outcomes) {
  // The steady clock is not affected by changes of the system time, which could otherwise shorten
  // or stretch the wait.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < deadline) {
    client.poll();
    bool all = true;
    for (const Outcome* o : outcomes) all = all && o->result.has_value();
    if (all) return true;
    // The short sleep leaves the processor to the worker and server threads instead of spinning on
    // poll().
    std::this_thread::sleep_for(2ms);
  }
  return false;
}

TEST(CurlHttpClient, PostCarriesBodyAndHeaderAndTheAnswerArrivesOnlyThroughPoll) {
  LoopbackHttpServer server(answer_by_path);
  CurlHttpClient client;
  // The name holds characters outside ASCII, spaces and an ampersand. Left unencoded, the
  // ampersand would split the field in two and the decoded form would no longer equal this one.
  const Form form{{"code", "1234567"}, {"name", "₿ Иван & co"}};

  Outcome outcome;
  client.send(post(server, "/CheckEm.php", encode_form(form), {{"X-Homerig-Install", "s3cr3t"}}),
              outcome.catcher());
  // Waiting for the server to have sent its answer gives the check below its meaning: the result
  // is missing for want of a poll, not because the server was slow.
  ASSERT_TRUE(server.wait_for_answers(1));
  // The answer is back on the wire; the worker may have finished the transfer, but without a
  // poll nothing reaches the caller.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(outcome.result.has_value());

  ASSERT_TRUE(poll_until_done(client, {&outcome}));
  // The callback must run on the thread that calls poll(), so callers need no locking of their own
  // for what it touches.
  EXPECT_EQ(outcome.thread, std::this_thread::get_id());
  EXPECT_EQ(outcome.result->transport_error, "");
  EXPECT_EQ(outcome.result->status, 200);
  EXPECT_EQ(outcome.result->reason, "OK");
  EXPECT_EQ(outcome.result->body, "5\n");

  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].target, "/CheckEm.php");
  EXPECT_EQ(seen[0].headers.at("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[0].headers.at("x-homerig-install"), "s3cr3t");
  // The loopback server never sends an interim 100 Continue, so a client that announced Expect
  // would hold back its body waiting for one.
  EXPECT_FALSE(seen[0].has_header("expect"));
  EXPECT_EQ(decode_form(seen[0].body), form);
}

// An empty body must still go out as a form with an explicit length of 0, while a GET carries
// neither body nor content type.
TEST(CurlHttpClient, EmptyPostIsStillAFormAndGetSendsNoBody) {
  LoopbackHttpServer server(answer_by_path);
  CurlHttpClient client;

  HttpRequest get;
  get.url = server.url("/OpenAd.php");
  get.path = "/OpenAd.php";
  get.method = HttpMethod::Get;

  Outcome empty_post, plain_get;
  client.send(post(server, "/Leaderboard/date.php", ""), empty_post.catcher());
  // The two requests travel on separate connections, so without this wait they could be recorded
  // in either order and seen[0] might be the GET.
  ASSERT_TRUE(server.wait_for_requests(1));
  client.send(get, plain_get.catcher());
  ASSERT_TRUE(poll_until_done(client, {&empty_post, &plain_get}));

  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].headers.at("content-length"), "0");
  EXPECT_EQ(seen[0].headers.at("content-type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen[1].method, "GET");
  EXPECT_EQ(seen[1].target, "/OpenAd.php");
  EXPECT_EQ(seen[1].body, "");
  EXPECT_FALSE(seen[1].has_header("content-type"));
}

// The client reports the 404 with its body and no transport error. Turning it into a failure is
// left to reply_from_http(), which builds the error from status and reason and leaves the text
// empty.
TEST(CurlHttpClient, ErrorStatusIsAnAnswerNotATransportError) {
  LoopbackHttpServer server(answer_by_path);
  CurlHttpClient client;

  Outcome outcome;
  client.send(post(server, "/missing.php", "code=1"), outcome.catcher());
  ASSERT_TRUE(poll_until_done(client, {&outcome}));
  EXPECT_EQ(outcome.result->transport_error, "");
  EXPECT_EQ(outcome.result->status, 404);
  EXPECT_EQ(outcome.result->body, "no such page");

  const Reply reply = reply_from_http(*outcome.result);
  EXPECT_EQ(reply.error, "404 Not Found");
  EXPECT_EQ(reply.text, "");
}

// The cap is inclusive: with a limit of 2 the two bytes of "5\n" pass and the 12-byte body fails.
TEST(CurlHttpClient, AnswerBeyondTheBodyCapFailsTheTransfer) {
  LoopbackHttpServer server(answer_by_path);
  CurlHttpClient client(CurlHttpClientOptions{.max_body_bytes = 2});

  Outcome fits, too_long;
  client.send(post(server, "/Score.php", "code=1"), fits.catcher());        // "5\n"
  client.send(post(server, "/missing.php", "code=1"), too_long.catcher());  // 12 bytes
  ASSERT_TRUE(poll_until_done(client, {&fits, &too_long}));
  EXPECT_EQ(fits.result->body, "5\n");
  EXPECT_EQ(too_long.result->transport_error, "reply body larger than 2 bytes");
  // The server did answer 404, but a transfer that fails on its size reports neither that status
  // nor a partial body.
  EXPECT_EQ(too_long.result->status, 0);
  EXPECT_EQ(too_long.result->body, "");
}

// Three ways to fail before any HTTP answer exists: a refused connection, a scheme other than HTTP
// and a malformed URL. Each must still reach the callback through poll(), with an error text and
// status 0.
TEST(CurlHttpClient, FailedTransfersGiveTransportErrors) {
  // A socket bound but not listening refuses connections for as long as it stays open.
  const int bound = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 here, so the system picks a free one at bind, and getsockname() reads it
  // back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  socklen_t length = sizeof address;
  ::getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length);
  // The port is stored in network byte order and must be converted before it is printed.
  const std::string refused = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

  const char* urls[] = {
      "refused",
      "ftp://127.0.0.1/file",
      "not a url",
  };
  CurlHttpClient client;
  for (const char* url : urls) {
    HttpRequest request;
    // The entry "refused" is a marker, swapped here for the real address because its port is known
    // only at run time.
    request.url = std::string(url) == "refused" ? refused + "/Check_Connection.php" : url;
    request.body = "code=1";
    Outcome outcome;
    client.send(request, outcome.catcher());
    ASSERT_TRUE(poll_until_done(client, {&outcome})) << url;
    EXPECT_NE(outcome.result->transport_error, "") << url;
    EXPECT_EQ(outcome.result->status, 0) << url;
    // A transport error passes through reply_from_http() word for word.
    EXPECT_EQ(reply_from_http(*outcome.result).error, outcome.result->transport_error);
  }
  ::close(bound);
}

// The handler reports how many requests had arrived when it was released. Four held together each
// answer "saw 4"; sent one at a time, the first would time out and answer "saw 1".
TEST(CurlHttpClient, ManyTransfersAreInFlightTogether) {
  constexpr std::size_t kCount = 4;
  // The handler needs the server that is being built around it, so it goes through a pointer. The
  // pointer is set before the first send, hence before a handler can run.
  LoopbackHttpServer* server_ptr = nullptr;
  // Every request is held until all of them have arrived; a client that ran them one by one would
  // leave the first held alone until the hold gives up.
  LoopbackHttpServer server([&](const SeenRequest& request) {
    const std::size_t seen_then =
        server_ptr->hold_until([](std::size_t seen) { return seen >= kCount; }, 10s);
    return CannedAnswer{200, "OK", request.body + " saw " + std::to_string(seen_then)};
  });
  server_ptr = &server;
  CurlHttpClient client;

  // The vector gets its full size at once, because the callbacks and the list below keep addresses
  // of its elements and growth would move them.
  std::vector<Outcome> outcomes(kCount);
  std::vector<Outcome*> all;
  for (std::size_t i = 0; i < kCount; ++i) {
    client.send(post(server, "/Cpu.php", "n=" + std::to_string(i)), outcomes[i].catcher());
    all.push_back(&outcomes[i]);
  }
  ASSERT_TRUE(poll_until_done(client, all));
  for (std::size_t i = 0; i < kCount; ++i) {
    EXPECT_EQ(outcomes[i].result->body, "n=" + std::to_string(i) + " saw 4");
  }
}

// Each transfer is finished before the next begins, which would give a pooling client every chance
// to reuse the connection. Three distinct connection numbers show that it did not.
TEST(CurlHttpClient, EveryRequestOpensItsOwnConnection) {
  // The server keeps connections alive, so a client that pooled them would send the second
  // request over the first connection.
  LoopbackHttpServer server(answer_by_path);
  CurlHttpClient client;
  for (int i = 0; i < 3; ++i) {
    Outcome outcome;
    client.send(post(server, "/Profitsec.php", "code=1&check=1"), outcome.catcher());
    ASSERT_TRUE(poll_until_done(client, {&outcome}));
  }
  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(server.connections(), 3);
  EXPECT_EQ(seen[0].connection, 1);
  EXPECT_EQ(seen[1].connection, 2);
  EXPECT_EQ(seen[2].connection, 3);
}

// The callback calls send() while poll() is still running on the same thread, so the client must
// accept new work from inside its own delivery.
TEST(CurlHttpClient, CallbackMayStartTheNextRequest) {
  LoopbackHttpServer server(answer_by_path);
  CurlHttpClient client;
  Outcome second;
  bool first_done = false;
  client.send(post(server, "/daily_t.php", "code=1"), [&](const HttpResult&) {
    first_done = true;
    client.send(post(server, "/daily_r.php", "code=1"), second.catcher());
  });
  ASSERT_TRUE(poll_until_done(client, {&second}));
  EXPECT_TRUE(first_done);
  EXPECT_EQ(second.result->status, 200);
  ASSERT_EQ(server.seen().size(), 2u);
  EXPECT_EQ(server.seen()[1].target, "/daily_r.php");
}

// The server never answers while the client exists, so the transfer is certainly unfinished when
// the client is destroyed.
TEST(CurlHttpClient, DestructionAbandonsPendingTransfersWithoutCallingThem) {
  LoopbackHttpServer* server_ptr = nullptr;
  LoopbackHttpServer server([&](const SeenRequest&) {
    server_ptr->hold_until([](std::size_t) { return false; }, 60s);  // until the server stops
    return CannedAnswer{200, "OK", "late"};
  });
  server_ptr = &server;

  auto client = std::make_unique<CurlHttpClient>();
  // The callback holds a copy of this pointer. While that copy lives the use count is 2, and a
  // count of 1 after the reset shows that the callback itself was destroyed, not merely left
  // uncalled.
  auto token = std::make_shared<int>(0);
  bool called = false;
  client->send(post(server, "/Stop_Comp.php", "code=1"),
               [&called, token](const HttpResult&) { called = true; });
  // Without this wait the client could be destroyed before the request left, and the test would
  // not cover a transfer in progress.
  ASSERT_TRUE(server.wait_for_requests(1));
  client->poll();
  client.reset();
  EXPECT_FALSE(called);
  EXPECT_EQ(token.use_count(), 1);  // the callback was released with the client
}

}  // namespace
}  // namespace homerig
