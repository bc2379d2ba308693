#pragma once
// The console's sign-in and sessions. Signing in with the admin token gives a session: a random
// identifier the browser keeps in an HttpOnly cookie, and a random CSRF token the page keeps in
// memory and sends with every change. A session ends at sign-out, after kIdle without use, kMost
// after its sign-in, or when the admin token changes (a reload). Failed sign-ins are limited per
// address. Sessions live in this process's memory only. Thread-safe.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "admin/admin_token.h"

namespace homerig {

class ConsoleSessions {
 public:
  static constexpr double kIdle = 30 * 60;
  static constexpr double kMost = 12 * 60 * 60;
  static constexpr std::size_t kMostSessions = 64;  // past it, the one used the longest ago ends
  // Failed sign-ins: kFailureBurst at once from one address, then one per kFailureSpacing.
  static constexpr double kFailureBurst = 5;
  static constexpr double kFailureSpacing = 12;

  // token must outlive this.
  explicit ConsoleSessions(const AdminToken& token) : token_(token) {}

  enum class SignInResult { Ok, WrongToken, TooMany };
  struct SignIn {
    SignInResult result = SignInResult::WrongToken;
    std::string id;          // the new session's identifier (Ok only)
    std::string csrf;        // its CSRF token (Ok only)
    double retry_after = 0;  // seconds until the address may try again (TooMany only)
  };
  // `now` in seconds on a steady clock. An address out of tries gets TooMany without its token
  // being looked at; only a wrong token spends a try.
  SignIn sign_in(std::string_view token, std::string_view address, double now);

  // The CSRF token of the live session `id`, which counts as used now; nullopt for none.
  std::optional<std::string> find(std::string_view id, double now);

  void sign_out(std::string_view id);
  std::size_t size() const;

 private:
  struct Session {
    std::string csrf;
    std::uint64_t generation = 0;  // of the token it signed in with
    double signed_in = 0;
    double used = 0;
  };
  struct Tries {
    double left = kFailureBurst;
    double stamp = 0;
  };
  bool live(const Session& s, double now) const;
  void forget_dead(double now);

  const AdminToken& token_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Session> sessions_;
  std::unordered_map<std::string, Tries> tries_;
};

// 32 random bytes from the system's generator, as 64 lower-case hex digits.
std::string random_token();

}  // namespace homerig
