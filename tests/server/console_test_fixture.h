#pragma once
// The operator's console over a private database, driven as the admin listener drives it (plain
// requests in, answers out, no socket), with clocks the test moves and a page folder of its own.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "console/console_service.h"
#include "server_fixture.h"

namespace homerig {

// The tests read the answers with the JSON library, which stays out of headers.
class ConsoleTest : public ServerTest {
 protected:
  static constexpr const char* kToken = "the-admin-token";

  ConsoleTest() {
    std::filesystem::create_directories(page_dir());
    std::ofstream(page_dir() / "index.html") << "<!doctype html><title>console</title>";
    std::ofstream(page_dir() / "console.js") << "\"use strict\";";
    console_ = std::make_unique<ConsoleService>(*storage_, metrics_, token_, nullptr, setup());
    console_->steady_now = [this] { return steady_; };
    console_->unix_now = [this] { return now_; };
  }

  std::filesystem::path page_dir() const { return dir_->path() / "page"; }
  ConsoleSetup setup() const {
    ConsoleSetup s;
    s.files_dir = page_dir().string();
    s.info = {"9.9", "Test build", "sqlite"};
    return s;
  }

  // A session: the cookie's value and the CSRF token.
  struct Session {
    std::string cookie;
    std::string csrf;
  };

  HttpOut send(const std::string& method, const std::string& target, const std::string& body = "",
               const std::optional<Session>& session = std::nullopt, std::string csrf = "",
               const std::string& peer = "127.0.0.1") {
    HttpIn in;
    in.method = method;
    in.target = target;
    in.body = body;
    in.peer = peer;
    if (session)
      in.cookie = "other=1; " + std::string(ConsoleService::kCookie) + "=" + session->cookie;
    in.csrf_token = std::move(csrf);
    return console_->handle(in);
  }
  // A change with the session's own CSRF token; body is JSON text.
  HttpOut change(const std::string& method, const std::string& target, const std::string& body,
                 const Session& session) {
    return send(method, target, body, session, session.csrf);
  }
  HttpOut get(const std::string& target, const Session& session) {
    return send("GET", target, "", session);
  }

  static std::string header(const HttpOut& out, std::string_view name) {
    for (const auto& [n, v] : out.headers) {
      if (n == name) return v;
    }
    return "";
  }

  std::optional<Session> sign_in(const std::string& token = kToken,
                                 const std::string& peer = "127.0.0.1") {
    const HttpOut out =
        send("POST", "/console/api/session", "token=" + token, std::nullopt, "", peer);
    if (out.status != 200) return std::nullopt;
    const std::string cookie = header(out, "Set-Cookie");
    const auto start = cookie.find('=') + 1;
    // The answer is {"csrf":"HEX"}.
    const auto csrf = out.body.find("\"csrf\":\"") + 8;
    return Session{cookie.substr(start, cookie.find(';') - start),
                   out.body.substr(csrf, out.body.find('"', csrf) - csrf)};
  }

  Session signed_in() {
    auto s = sign_in();
    EXPECT_TRUE(s.has_value());
    return s.value_or(Session{});
  }

  Metrics metrics_;
  AdminToken token_{kToken};
  std::unique_ptr<ConsoleService> console_;
  double steady_ = 1000;
};

}  // namespace homerig
