#pragma once
// The HTTP client the game's request flows go through.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "wire/form.h"

namespace homerig {

struct HttpRequest {
  std::string url;   // full address: base url followed by the endpoint path
  std::string path;  // the endpoint path alone, for fakes and logs
  HttpMethod method = HttpMethod::Post;
  std::string body;  // application/x-www-form-urlencoded, empty for a GET
  std::vector<std::pair<std::string, std::string>> headers;
};

// What the transfer produced. transport_error is non-empty when no HTTP answer arrived; otherwise
// status and body hold the answer, whatever the status.
struct HttpResult {
  std::string transport_error;
  int status = 0;
  std::string reason;  // reason phrase as sent by the server, may be empty
  std::string body;
};

class HttpClient {
 public:
  using Done = std::function<void(HttpResult)>;
  virtual ~HttpClient() = default;

  // Starts a transfer and returns at once. done is called exactly once, on the frame thread, from a
  // later poll(); it may be called long after the caller lost interest, so it must check that
  // whatever it touches still lives.
  virtual void send(HttpRequest request, Done done) = 0;

  // Frame thread: runs the done callbacks of every transfer finished since the last poll.
  virtual void poll() = 0;
};

}  // namespace homerig
