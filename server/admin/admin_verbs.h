#pragma once
// The operator's actions on the database, shared by `homerig-server admin` and the admin
// listener: friend add|remove A B, player CODE, the verbs that set one value of a player (ban
// CODE STATE, sanction CODE N, reentry CODE WORD, ads-off CODE 0|1) and one verb per server-wide
// setting, made from the operator settings table (handlers/operator_settings.h): course N,
// course-drift PERCENT HOURS, ads-network N, min-version TEXT, ban-real N,
// leaderboard-period TEXT; init (the database is open, so ready) and backup FILE.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/storage.h"

namespace homerig {

struct AdminResult {
  bool ok = false;
  std::string text;  // what changed (or the player shown), or why nothing did
  // Not refused but failed: the database, or the file a backup writes, failed under the verb.
  // The command line exits 1 for it (2 is a mistake in the verb), the admin listener answers 500.
  bool storage_failed = false;
};

// Called inside the transaction of a verb that changes the database, with the verb's answer,
// just before that transaction commits: what it writes is kept with the change, or neither is.
using BeforeCommit = std::function<void(StorageTx&, const AdminResult&)>;

AdminResult run_admin_verb(Storage& storage, const std::vector<std::string>& words,
                           const BeforeCommit& before_commit = {});

// The player a verb names first (ban CODE ..., friend add CODE CODE, player CODE), or 0.
std::int32_t admin_verb_player(const std::vector<std::string>& words);

// The verb's words as they may be written down (the log, the trail): a value that works as a
// password (the re-entry word) is left out.
std::vector<std::string> admin_verb_shown(const std::vector<std::string>& words);

// One line per verb, for --help and for refusals.
std::string_view admin_usage();

}  // namespace homerig
