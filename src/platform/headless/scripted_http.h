#pragma once
// A fake game server for headless runs: records every request and completes each with the outcome
// a script or test gives it. Requests with no outcome stay pending, as on a slow server.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http.h"

namespace homerig {

class ScriptedHttp final : public HttpClient {
 public:
  struct Sent {
    std::string path;
    HttpMethod method = HttpMethod::Post;
    std::string body;
    Form fields;  // the body decoded
    std::vector<std::pair<std::string, std::string>> headers;
    bool checked = false;  // consumed by an `expect sent`
  };

  void send(HttpRequest request, Done done) override;
  void poll() override;

  // The oldest request to `path` without an outcome gets this one (or, when there is none, the
  // next request sent to `path`); it completes at the next poll().
  void reply(std::string_view path, std::string body, int status = 200);
  void fail(std::string_view path, std::string error);

  const std::vector<Sent>& sent() const { return sent_; }
  // The oldest request to `path` not yet checked, marked checked; nullptr when none.
  const Sent* take_unchecked(std::string_view path);
  std::size_t pending() const;

 private:
  struct Entry {
    std::size_t sent_index;
    Done done;
    std::optional<HttpResult> outcome;
  };
  void assign(std::string_view path, HttpResult outcome);

  std::vector<Sent> sent_;
  std::vector<Entry> open_;  // requests not yet completed, in send order
  std::deque<std::pair<std::string, HttpResult>> future_;  // outcomes for requests not sent yet
  std::deque<std::size_t> ready_;  // sent indices of requests with an outcome, in completion order
};

}  // namespace homerig
