/*
 * Turns hand-built HTTP results into replies and compares them with the expected error and text,
 * with no network involved. In the cases here, a status below 400 passes its body through, one
 * from 400 up gives an error of code and phrase, and a transport failure gives its own message.
 * The phrase lookup is then tested directly.
 */
#include "wire/server_request.h"

#include <gtest/gtest.h>

#include "engine/server_link.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

HttpResult answer(int status, std::string body, std::string reason = {}) {
  HttpResult result;
  result.status = status;
  result.body = std::move(body);
  result.reason = std::move(reason);
  return result;
}

// Sets no status, so the message alone has to mark the result as failed.
HttpResult transport_failure(std::string text) {
  HttpResult result;
  result.transport_error = std::move(text);
  return result;
}

TEST(ReplyFromHttp, StatusDecidesBetweenReplyAndError) {
  struct Case {
    HttpResult result;
    // Empty means the reply must be ok.
    const char* error;
    const char* text;
  };
  const Case cases[] = {
      {answer(200, "5\n", "OK"), "", "5\n"},
      {answer(200, ""), "", ""},
      {answer(204, ""), "", ""},
      {answer(301, "moved"), "", "moved"},
      {answer(399, "odd but below 400"), "", "odd but below 400"},
      // The body of an error answer is never read, and the phrase is ours, not the server's.
      {answer(404, "<html>gone</html>", "Nope"), "404 Not Found", ""},
      {answer(400, "bad"), "400 Bad Request", ""},
      {answer(429, ""), "429 Too Many Requests", ""},
      {answer(500, "trace", "Internal Server Error"), "500 Internal Server Error", ""},
      {answer(503, ""), "503 Service Unavailable", ""},
      {answer(599, ""), "599 Error", ""},
      {transport_failure("Couldn't connect to server"), "Couldn't connect to server", ""},
  };
  for (const Case& c : cases) {
    const Reply reply = reply_from_http(c.result);
    EXPECT_EQ(reply.error, c.error) << "status " << c.result.status;
    EXPECT_EQ(reply.text, c.text) << "status " << c.result.status;
    // An empty body must not count as failure: 204 is ok with no text, 503 is not.
    EXPECT_EQ(reply.ok(), std::string_view(c.error).empty());
  }
}

TEST(ReplyFromHttp, EmptyReplyIsOkButNotANumber) {
  const Reply reply = reply_from_http(answer(200, ""));
  ASSERT_TRUE(reply.ok());
  // Success does not promise a value: an empty text reads as no number, not as zero.
  EXPECT_FALSE(read_int(reply.text).has_value());
  EXPECT_FALSE(read_float(reply.text).has_value());
}

TEST(ReasonPhrase, StandardTableWithFallback) {
  EXPECT_EQ(reason_phrase(200), "OK");
  EXPECT_EQ(reason_phrase(404), "Not Found");
  EXPECT_EQ(reason_phrase(413), "Payload Too Large");
  EXPECT_EQ(reason_phrase(502), "Bad Gateway");
  // Codes without a phrase share this fallback, hence "599 Error" above.
  EXPECT_EQ(reason_phrase(0), "Error");
  EXPECT_EQ(reason_phrase(-1), "Error");
}

}  // namespace
}  // namespace homerig
