#pragma once
// Sends ServerRequests to the configured game server with the install secret attached.

#include <functional>
#include <memory>
#include <string>

#include "platform/http.h"
#include "wire/server_request.h"

namespace homerig {

class GameSettings;

// An HTTP status of 400 or more is an error "404 Not Found" (code, blank, reason phrase) and its
// body is not read; a transfer that did not complete gives its transport error.
Reply reply_from_http(const HttpResult& result);

// What the last completed request of a session says about the server: nothing yet, it answered
// (with any HTTP status), or no answer came at all.
enum class ServerReach { Unknown, Answered, Unreachable };

class ServerLink {
 public:
  // `http` and `settings` must outlive the link. The secret goes into every request's
  // kInstallHeader and nowhere else (never into a log line).
  ServerLink(HttpClient& http, const GameSettings& settings, std::string install_secret);

  // `done` runs once, on the frame thread, in a later frame.
  void send(const ServerRequest& request, std::function<void(Reply)> done);

  std::size_t sent() const { return sent_; }
  // Updated as each request completes, before its flow sees the reply.
  ServerReach reach() const { return *reach_; }
  // Expires with the link, that is with the session: completions delivered later must not touch
  // the session's store.
  std::weak_ptr<const void> life() const { return reach_; }

 private:
  HttpClient& http_;
  const GameSettings& settings_;
  std::string secret_;
  std::size_t sent_ = 0;
  // Shared with the completions in flight, which may be delivered after the link is gone.
  std::shared_ptr<ServerReach> reach_ = std::make_shared<ServerReach>(ServerReach::Unknown);
};

}  // namespace homerig
