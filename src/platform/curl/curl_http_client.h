#pragma once
// HttpClient over libcurl's multi interface.
//
// - One worker thread runs every transfer; many are in flight at once.
// - Each transfer opens a fresh connection and closes it afterwards.
// - POST bodies go as application/x-www-form-urlencoded, an empty one included; GET sends none.
// - Redirects are not followed: a 3xx answer is handed back as it came.
// - Connect time-out 10 s, whole-transfer limit 120 s, so a dead server cannot keep a flow waiting
//   for ever.
// - Nothing is logged; header values carry the install secret.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/http.h"

namespace homerig {

struct CurlHttpClientOptions {
  long connect_timeout_ms = 10'000;
  long transfer_timeout_ms = 120'000;
  std::size_t max_body_bytes = 8u << 20;  // a larger answer fails with a transport error
};

class CurlHttpClient final : public HttpClient {
 public:
  // Starts the worker thread; throws if curl cannot be set up (never from inside a frame).
  explicit CurlHttpClient(CurlHttpClientOptions options = {});

  // Stops the worker and waits for it. Transfers still running are abandoned and finished ones not
  // yet polled are dropped: their done callbacks are destroyed here without being called.
  ~CurlHttpClient() override;

  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // send() and poll() belong to one thread, the frame thread; done callbacks run inside poll().
  void send(HttpRequest request, Done done) override;
  void poll() override;

 private:
  class Worker;

  std::unique_ptr<Worker> worker_;
  // Touched by the frame thread alone, so callbacks never cross to the worker.
  std::unordered_map<std::uint64_t, Done> waiting_;
  std::uint64_t next_id_ = 1;
};

}  // namespace homerig
