#pragma once
// HttpClient over the browser's fetch(). The page talks to the server it was loaded from, so no
// cross-origin request is made and nothing needs CORS.
//
// - send() starts the request and returns; the answer arrives from the browser's event loop
//   between frames and is handed to its done callback at the next poll(), on the frame thread.
// - POST bodies go as application/x-www-form-urlencoded; GET sends none. Redirects are not
//   followed (a 3xx comes back as it came, as on the desktop); nothing is cached.
// - A request with no answer after 120 s fails with a transport error, as the desktop's does.
// - The browser sets some headers itself (Origin, User-Agent); the game's own ones are sent.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/http.h"

namespace homerig {

class FetchHttpClient final : public HttpClient {
 public:
  FetchHttpClient();
  ~FetchHttpClient() override;
  FetchHttpClient(const FetchHttpClient&) = delete;
  FetchHttpClient& operator=(const FetchHttpClient&) = delete;

  void send(HttpRequest request, Done done) override;
  void poll() override;

  // From homerig_web.js, when request `id` has its answer.
  void finished(int id, HttpResult result);

 private:
  std::unordered_map<int, Done> waiting_;
  std::vector<std::pair<int, HttpResult>> finished_;
  int next_id_ = 1;
};

}  // namespace homerig
