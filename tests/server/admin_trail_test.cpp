// The trail of admin actions: each verb kept in the database and logged as one line, with who,
// what, the player and the outcome; a change and its entry kept together or not at all.
#include "admin/admin_trail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "failing_storage.h"
#include "server_fixture.h"

namespace homerig {
namespace {

// Runs admin verbs through an AdminTrail and collects both of its outputs: the log lines in lines_
// and the entries read back from the database. The two players give the verbs someone to act on.
class AdminTrailTest : public ServerTest {
 protected:
  void SetUp() override {
    make_player(1111111, "a", "Alice");
    make_player(2222222, "b", "Bob");
  }

  // Makes a new trail for each call over the storage passed in, which lets a test put a failing
  // one in between. The log callback holds this fixture's pointer, so the trail must not outlive
  // the test.
  AdminTrail trail(Storage& storage) {
    AdminTrail t(storage, [this](LogLevel level, std::string_view line) {
      lines_.push_back(std::string(level_name(level)) + " " + std::string(line));
    });
    // A fixed clock lets the stored time be compared exactly.
    t.unix_now = [] { return std::int64_t{1'700'000'123}; };
    return t;
  }

  // Returns up to 100 entries, newest first, so front() is the verb just run. It reads from the
  // fixture's own storage even when the verb went through a failing one.
  std::vector<AuditEntry> entries() {
    std::vector<AuditEntry> out;
    storage_->transact(TxMode::Read, [&](StorageTx& tx) {
      out = tx.audit_entries(0, 100);
      return true;
    });
    return out;
  }

  std::vector<std::string> lines_;
};

TEST_P(AdminTrailTest, EachVerbIsKeptWithWhoWhatThePlayerAndTheOutcome) {
  // The arguments are the words after the verb joined by spaces, and a word with a space inside is
  // quoted: 1.2 beta is kept as "1.2 beta". The player is 0 when the verb names none; for a
  // friendship it is the first code given, here 2222222. Refused verbs are logged as warnings.
  struct Case {
    std::vector<std::string> words;
    std::string arguments;
    std::int32_t player;
    std::string outcome;
    std::string detail;
    std::string level;
  };
  const Case cases[] = {
      {{"ban", "1111111", "2"}, "1111111 2", 1111111, "ok", "ban of 1111111 set to 2", "info"},
      {{"friend", "add", "2222222", "1111111"},
       "add 2222222 1111111",
       2222222,
       "ok",
       "2222222 and 1111111 are friends",
       "info"},
      {{"course-drift", "5", "12"},
       "5 12",
       0,
       "ok",
       "course_drift set to 5; course_drift_hours set to 12",
       "info"},
      {{"min-version", "1.2 beta"}, "\"1.2 beta\"", 0, "ok", "min_version set to 1.2 beta", "info"},
      {{"sanction", "9999999", "1"},
       "9999999 1",
       9999999,
       "refused",
       "unknown player 9999999",
       "warning"},
      {{"ban", "1111111", "x"}, "1111111 x", 1111111, "refused", "bad ban 'x'", "warning"},
      {{"course"}, "", 0, "refused", "usage: course N (a whole number, 0 or more)", "warning"},
  };
  for (const auto& c : cases) {
    // Cleared for each case so that the size check below proves one line for each verb.
    lines_.clear();
    const AdminResult result = trail(*storage_).run(c.words, {kFromHttp, "10.0.0.7"});
    EXPECT_EQ(result.ok, c.outcome == "ok") << c.words[0] << ": " << result.text;
    const auto newest = entries().front();
    EXPECT_EQ(newest.at, 1'700'000'123);
    EXPECT_EQ(newest.source, "http");
    EXPECT_EQ(newest.origin, "10.0.0.7");
    EXPECT_EQ(newest.verb, c.words[0]);
    EXPECT_EQ(newest.arguments, c.arguments);
    EXPECT_EQ(newest.player, c.player) << c.words[0];
    EXPECT_EQ(newest.outcome, c.outcome) << c.words[0];
    EXPECT_EQ(newest.detail, c.detail);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0], c.level + " msg=\"admin action\" source=http origin=\"10.0.0.7\" verb=" +
                             homerig::quoted(c.words[0]) + " arguments=" +
                             homerig::quoted(c.arguments) + " player=" + std::to_string(c.player) +
                             " outcome=" + c.outcome + " detail=" + homerig::quoted(c.detail));
  }
  // The entries are not cleared between cases, so the total shows that refused verbs were kept as
  // well.
  EXPECT_EQ(entries().size(), std::size(cases));
  // The later ban with the unreadable value x was refused and left the 2 in place.
  EXPECT_EQ(player(1111111)->ban, 2);
}

TEST_P(AdminTrailTest, AVerbThatOnlyReadsIsKeptTooAndItsAnswerIsCut) {
  const AdminResult result =
      trail(*storage_).run({"player", "1111111"}, {kFromCommandLine, "op@host"});
  ASSERT_TRUE(result.ok);
  const auto e = entries().front();
  EXPECT_EQ(e.source, "cli");
  EXPECT_EQ(e.origin, "op@host");
  EXPECT_EQ(e.outcome, "ok");
  EXPECT_EQ(e.player, 1111111);
  // The cut falls at the end of the answer, so the code and name at its start stay readable.
  EXPECT_TRUE(e.detail.starts_with("code 1111111; name Alice; ban 0")) << e.detail;
  EXPECT_LE(e.detail.size(), 303u);
}

TEST_P(AdminTrailTest, TheReentryWordIsKeptOutOfTheTrailAndTheLog) {
  trail(*storage_).run({"reentry", "1111111", "s3cr3t"}, {kFromConsole, "127.0.0.1"});
  // The bad code takes the refusal path, where an error text could repeat the words it was given.
  trail(*storage_).run({"reentry", "bad", "s3cr3t"}, {kFromConsole, "127.0.0.1"});
  // The word still reaches the player; only its traces are masked.
  EXPECT_EQ(player(1111111)->reentry, "s3cr3t");
  for (const auto& e : entries()) {
    EXPECT_EQ(e.arguments.find("s3cr3t"), std::string::npos) << e.arguments;
    EXPECT_EQ(e.detail.find("s3cr3t"), std::string::npos) << e.detail;
  }
  ASSERT_EQ(lines_.size(), 2u);
  for (const auto& line : lines_) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
  // Newest first, so index 1 is the first call. The code stays visible, to show whose word was
  // changed.
  EXPECT_EQ(entries()[1].arguments, "1111111 (hidden)");
}

// Wherever the database fails, a verb that answers ok has changed the data and kept its entry,
// and a verb that does not has changed no data and left no "ok" entry: never a change without
// its trace, never a trace of a change that was not made.
TEST_P(AdminTrailTest, AChangeAndItsEntryAreKeptTogetherWhereverTheDatabaseFails) {
  const std::vector<std::vector<std::string>> verbs = {
      {"ban", "1111111", "3"},
      {"friend", "add", "1111111", "2222222"},
      {"course-drift", "10", "6"},
  };
  for (const auto& words : verbs) {
    // Makes the n-th storage call fail, for n = 1, 2, 3 and so on, until the verb finishes before
    // reaching it. A verb that needs 5 calls is failed at each of them in turn, and the round with
    // n = 6 sees calls() at 5 and ends the loop.
    for (int n = 1;; ++n) {
      // Stops a verb that would otherwise never finish below n from looping forever.
      ASSERT_LT(n, 200) << words[0];
      // Each round needs untouched data, or a change made in an earlier round would hide or fake
      // one in this round.
      fresh_database();
      const std::string before = dump_of(*storage_);
      lines_.clear();
      FailingStorage failing(*storage_, n);
      const AdminResult result = trail(failing).run(words, {kFromConsole, "::1"});
      const std::string after = dump_of(*storage_);
      const auto kept = entries();
      ASSERT_EQ(lines_.size(), 1u);
      // The checks follow what the verb answered and not the value of n, so every round is held to
      // one of the two promises.
      if (result.ok) {
        EXPECT_NE(without_trail(after), without_trail(before)) << words[0] << " with call " << n;
        ASSERT_EQ(kept.size(), 1u) << words[0] << " with call " << n;
        EXPECT_EQ(kept[0].outcome, "ok");
        EXPECT_EQ(lines_[0].find("recorded=no"), std::string::npos);
      } else {
        // The trail is left out of the comparison because a failed verb may still have kept an
        // error entry, which is not a change of data.
        EXPECT_EQ(without_trail(after), without_trail(before)) << words[0] << " with call " << n;
        for (const auto& e : kept) EXPECT_EQ(e.outcome, "error") << words[0] << " call " << n;
        // The log line ends in recorded=no exactly when no entry was kept, so a gap in the
        // database can be found from the log.
        EXPECT_EQ(kept.empty(), lines_[0].ends_with(" recorded=no")) << lines_[0];
      }
      if (failing.calls() < n) break;  // the verb ran whole
    }
  }
}

// The suite needs this instantiation for its TEST_P cases to run.
HOMERIG_HANDLER_BACKENDS(AdminTrailTest);

}  // namespace
}  // namespace homerig
