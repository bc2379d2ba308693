#pragma once
// The trail of admin actions: every verb run from the console, from POST /admin or from the
// command line is kept in the database (table admin_audit, read by the console's audit page) and
// written to the log as one line, with when, from where, what, the player it touched and the
// outcome. The token, a session and the re-entry word are never part of it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/admin_verbs.h"
#include "service/log_sink.h"
#include "storage/storage.h"

namespace homerig {

// The paths an admin action comes by (AuditEntry::source).
inline constexpr std::string_view kFromConsole = "console";
inline constexpr std::string_view kFromHttp = "http";
inline constexpr std::string_view kFromCommandLine = "cli";

// Who asks: the path and the place it came from (a peer address, or user@host).
struct AdminActor {
  std::string_view source;
  std::string origin;
};

// "ok", "refused" (a bad argument, an unknown player: nothing changed) or "error" (the database
// failed: nothing changed) for a verb's answer.
std::string_view admin_outcome(const AdminResult& result);

// A verb's answer with the values admin_verb_shown() hides taken out of it, for every place
// but the command line's own output.
std::string admin_answer_shown(const std::vector<std::string>& words, std::string answer);

class AdminTrail {
 public:
  // storage must outlive this; log may be empty (no log lines).
  AdminTrail(Storage& storage, LogSink log);

  // Runs the verb and records it. A verb that changes the database records it in its own
  // transaction, so the change and its entry are kept together or not at all; any other answer
  // (a refusal, a database failure, a verb that only reads) is recorded in a transaction of its
  // own afterwards. A record that cannot be written is said in the log line (recorded=no); the
  // verb's answer is the same either way.
  AdminResult run(const std::vector<std::string>& words, const AdminActor& who);

  // Records an action that is not an admin verb (the console's sign-in and sign-out) in a
  // transaction of its own, and logs it. `arguments` must hold no secret.
  void record(std::string_view verb, std::string_view arguments, std::string_view outcome,
              std::string_view detail, const AdminActor& who);

  // Unix seconds of each entry; tests replace it.
  std::function<std::int64_t()> unix_now;

 private:
  void log_entry(const AuditEntry& entry, bool recorded) const;
  bool add_alone(AuditEntry& entry);

  Storage& storage_;
  LogSink log_;
};

}  // namespace homerig
