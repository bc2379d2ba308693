/*
 * Keeps the sessions and the failed tries of each address in two maps behind one mutex. sign_in()
 * first sweeps out what has expired, then checks the address's tries, then the token, and only
 * then makes a session. The caller passes `now`, and all calls must use the same steady clock,
 * since the stored times are compared with it.
 */
#include "console/console_sessions.h"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace homerig {

std::string random_token() {
  std::array<unsigned char, 32> bytes{};
  // Nothing of a session may be guessed: without the system's randomness there is no session.
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    throw std::runtime_error("no random bytes for a console session");
  }
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (const unsigned char b : bytes) {
    // Two digits and the terminating null that snprintf writes.
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  return hex;
}

bool ConsoleSessions::live(const Session& s, double now) const {
  // A reload that changes the token's generation ends every earlier session at once. The limits
  // are strict: a session idle for exactly kIdle is over.
  return s.generation == token_.generation() && now - s.used < kIdle && now - s.signed_in < kMost;
}

void ConsoleSessions::forget_dead(double now) {
  std::erase_if(sessions_, [&](const auto& entry) { return !live(entry.second, now); });
  // An address whose tries have all come back is as good as one never seen.
  std::erase_if(tries_, [&](const auto& entry) {
    // With 3 tries left and 24 seconds gone, 3 + 24 / 12 reaches 5 and the entry goes.
    return entry.second.left + (now - entry.second.stamp) / kFailureSpacing >= kFailureBurst;
  });
}

ConsoleSessions::SignIn ConsoleSessions::sign_in(std::string_view token, std::string_view address,
                                                 double now) {
  SignIn answer;
  std::lock_guard lock(mutex_);
  forget_dead(now);
  auto tries = tries_.find(std::string(address));
  if (tries != tries_.end()) {
    Tries& t = tries->second;
    t.left = std::min(kFailureBurst, t.left + (now - t.stamp) / kFailureSpacing);
    // The stamp moves with the refill; otherwise the same seconds would be credited again on the
    // next call.
    t.stamp = now;
    if (t.left < 1) {
      answer.result = SignInResult::TooMany;
      // With 0.25 of a try left, 0.75 * 12 gives 9 seconds.
      answer.retry_after = (1 - t.left) * kFailureSpacing;
      return answer;
    }
  }
  if (!token_.matches(token)) {
    if (tries == tries_.end())
      tries = tries_.emplace(std::string(address), Tries{kFailureBurst, now}).first;
    // A new address goes from 5 to 4, so five wrong tokens at once are looked at and the sixth is
    // refused.
    tries->second.left -= 1;
    answer.result = SignInResult::WrongToken;
    return answer;
  }
  // The sweep above has removed the dead ones, so this ends a live session.
  if (sessions_.size() >= kMostSessions) {
    const auto oldest = std::min_element(
        sessions_.begin(), sessions_.end(),
        [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    sessions_.erase(oldest);
  }
  answer.result = SignInResult::Ok;
  answer.id = random_token();
  answer.csrf = random_token();
  sessions_[answer.id] = Session{answer.csrf, token_.generation(), now, now};
  return answer;
}

std::optional<std::string> ConsoleSessions::find(std::string_view id, double now) {
  std::lock_guard lock(mutex_);
  const auto it = sessions_.find(std::string(id));
  if (it == sessions_.end()) return std::nullopt;
  if (!live(it->second, now)) {
    sessions_.erase(it);
    return std::nullopt;
  }
  // Only `used` moves; signed_in stays, so use cannot carry a session past kMost.
  it->second.used = now;
  return it->second.csrf;
}

void ConsoleSessions::sign_out(std::string_view id) {
  std::lock_guard lock(mutex_);
  sessions_.erase(std::string(id));
}

// May count sessions that have expired but were not yet swept out or looked up.
std::size_t ConsoleSessions::size() const {
  std::lock_guard lock(mutex_);
  return sessions_.size();
}

}  // namespace homerig
