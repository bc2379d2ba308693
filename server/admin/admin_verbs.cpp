/*
 * Carries out one operator verb on the database and answers with text and a success flag.
 * run_admin_verb picks a handler by the first word, and the handler checks the word count and any
 * player codes or setting values before it opens a transaction. Handlers that change data go
 * through in_write, where the answer decides whether the transaction commits and the caller's hook
 * gets its turn inside it. The verbs for one player's values and for the settings come from two
 * tables, which feed the usage text as well.
 */
#include "admin/admin_verbs.h"

#include <algorithm>
#include <functional>
#include <limits>

#include "handlers/operator_settings.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// The usage column: a verb with its arguments, then its help from this column on.
constexpr std::size_t kHelpColumn = 27;

// A refusal: storage_failed keeps its default false, which admin_outcome() turns into "refused".
// The line end is added here, so callers pass text without one.
AdminResult fail(std::string text) { return {false, std::move(text) + "\n"}; }

// The same shape with storage_failed set, which admin_outcome() turns into "error" instead of
// "refused".
AdminResult storage_failure(std::string text) { return {false, std::move(text) + "\n", true}; }

// The operator is told the database's own message too.
AdminResult database_failure(const Storage& storage, const std::error_code& error) {
  std::string text = "database error: " + error.message();
  // The detail is added in brackets only when it says more than the error code's message, so the
  // same words are not printed twice.
  if (const std::string detail = storage.failure_detail();
      !detail.empty() && detail != error.message()) {
    text += " (" + detail + ")";
  }
  return storage_failure(std::move(text));
}

// Zero and negative codes are refused along with text that is no number, which leaves 0 free to
// mean "no player" in admin_verb_player().
std::optional<std::int32_t> code_arg(const std::string& text) {
  const auto code = admin_int(text);
  if (!code || *code <= 0) return std::nullopt;
  return code;
}

// Runs body in a write transaction; the body's result is the verb's result.
AdminResult in_write(Storage& storage, const BeforeCommit& before_commit,
                     const std::function<AdminResult(StorageTx&)>& body) {
  AdminResult result;
  const auto error = storage.transact(TxMode::Write, [&](StorageTx& tx) {
    // The result is kept outside the lambda because the lambda's own return value is just the
    // commit decision: true for an ok answer, false for a refusal.
    result = body(tx);
    // The hook runs after the body, so it sees the final answer, and before the lambda returns, so
    // its writes belong to the same transaction. A refusal skips it.
    if (result.ok && before_commit) before_commit(tx, result);
    return result.ok;
  });
  // The error must be looked at before the result: when the commit fails, result still holds the
  // body's ok answer for a change that was not kept.
  if (error) return database_failure(storage, error);
  return result;
}

// The verbs that set one value of one player: VERB CODE VALUE.
struct PlayerVerb {
  std::string_view verb;
  std::string_view what;      // the value's name in the answer
  std::string_view argument;  // the value's name in the usage
  std::string_view help;
  // A plain function pointer, so a row's lambda can capture nothing and works from its two
  // arguments alone.
  bool (*apply)(Player&, const std::string&);  // false: not a value of this verb
  bool secret = false;                         // the value is never written down (admin_verb_shown)
};

constexpr PlayerVerb kPlayerVerbs[] = {
    {"ban", "ban", "STATE", "set the ban state (0 none, 1, 2, 3)",
     [](Player& p, const std::string& v) {
       const auto state = admin_int(v);
       if (!state) return false;
       p.ban = *state;
       return true;
     }},
    {"sanction", "sanction", "N", "set the sanction (0 none, 1 to 4)",
     [](Player& p, const std::string& v) {
       const auto sanction = admin_int(v);
       if (!sanction) return false;
       p.solution = *sanction;
       return true;
     }},
    {"reentry", "reentry word", "WORD", "set the word that lets a player back in",
     [](Player& p, const std::string& v) {
       // Takes whatever text comes, an empty word included, so this verb has no bad value.
       p.reentry = v;
       return true;
     },
     true},
    {"ads-off", "ads-off", "0|1", "switch ads off (1) or on (0) for a player",
     [](Player& p, const std::string& v) {
       // Compared as text, not as a number: "01" or "true" is refused.
       if (v != "0" && v != "1") return false;
       p.ads_off = v == "1";
       return true;
     }},
};

AdminResult set_player_value(Storage& storage, const std::vector<std::string>& w,
                             const PlayerVerb& verb, const BeforeCommit& before_commit) {
  // w[0] exists because run_admin_verb() has turned away an empty list. A value with blanks in it
  // must arrive as one word.
  if (w.size() != 3) return fail("usage: " + w[0] + " CODE VALUE");
  const auto code = code_arg(w[1]);
  if (!code) return fail("bad player code '" + w[1] + "'");
  return in_write(storage, before_commit, [&](StorageTx& tx) {
    auto player = tx.player(*code);
    if (!player) return fail("unknown player " + w[1]);
    // A refused value returns before update_player(), so nothing is written for it.
    if (!verb.apply(*player, w[2]))
      return fail("bad " + std::string(verb.what) + " '" + w[2] + "'");
    tx.update_player(*player);
    // The answer repeats the value as given, a secret one too. Places that keep or show it
    // elsewhere must pass it through admin_answer_shown(), as AdminTrail::run() does by the same
    // means for its entry.
    return AdminResult{true, std::string(verb.what) + " of " + w[1] + " set to " + w[2] + "\n"};
  });
}

// The rows of the operator settings a verb sets, in table order; empty for other verbs.
std::vector<const OperatorSettingRow*> setting_rows(std::string_view verb) {
  // Holds pointers into the settings table, not copies, so the table must outlive the list.
  std::vector<const OperatorSettingRow*> rows;
  for (const auto& row : operator_settings()) {
    if (row.verb == verb) rows.push_back(&row);
  }
  return rows;
}

// VERB VALUE...: every value is checked before any is written, and all are written in one
// transaction.
AdminResult set_settings(Storage& storage, const std::vector<std::string>& w,
                         const std::vector<const OperatorSettingRow*>& rows,
                         const BeforeCommit& before_commit) {
  // One word for the verb and one per row: a verb with two rows needs three words. The loop stops
  // at the first false, so a wrong count never leads to reading w past its end.
  bool good = w.size() == rows.size() + 1;
  for (std::size_t i = 0; good && i < rows.size(); ++i) good = accepts(*rows[i], w[i + 1]);
  if (!good) {
    std::string usage = "usage: " + w[0];
    std::string forms;
    // A wrong count and a bad value get the same answer, which names each argument and the form it
    // must have.
    for (const auto* row : rows) {
      usage += " " + std::string(row->argument);
      forms += (forms.empty() ? "" : ", ") + std::string(row->form);
    }
    return fail(usage + " (" + forms + ")");
  }
  return in_write(storage, before_commit, [&](StorageTx& tx) {
    AdminResult result{true, ""};
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Row i takes word i + 1, so the order of a verb's rows in the table is the order its values
      // are typed in. Reordering the rows changes what the operator's words mean.
      tx.set_setting(rows[i]->key, w[i + 1]);
      result.text += std::string(rows[i]->key) + " set to " + w[i + 1] + "\n";
    }
    return result;
  });
}

AdminResult friends(Storage& storage, const std::vector<std::string>& w,
                    const BeforeCommit& before_commit) {
  if (w.size() != 4 || (w[1] != "add" && w[1] != "remove")) {
    return fail("usage: friend add|remove CODE CODE");
  }
  const auto a = code_arg(w[2]);
  const auto b = code_arg(w[3]);
  // The parsed numbers are compared, not the words, so a player cannot be made their own friend.
  if (!a || !b || *a == *b) return fail("two different player codes are needed");
  return in_write(storage, before_commit, [&](StorageTx& tx) {
    // Both players are looked up before either branch writes.
    for (const auto code : {*a, *b}) {
      if (!tx.player(code)) return fail("unknown player " + int_text(code));
    }
    if (w[1] == "add") {
      // Still an ok answer, so the hook runs and the action is recorded although no friendship was
      // added. Removing one that does not exist is a refusal instead.
      if (tx.are_friends(*a, *b)) return AdminResult{true, "already friends\n"};
      tx.add_friends(*a, *b);
      return AdminResult{true, w[2] + " and " + w[3] + " are friends\n"};
    }
    if (!tx.remove_friends(*a, *b)) return fail(w[2] + " and " + w[3] + " were not friends");
    return AdminResult{true, w[2] + " and " + w[3] + " are no longer friends\n"};
  });
}

// Reads in a single transaction and takes no hook, so AdminTrail::run() records this verb
// afterwards in a transaction of its own.
AdminResult show_player(Storage& storage, const std::vector<std::string>& w) {
  if (w.size() != 2) return fail("usage: player CODE");
  const auto code = code_arg(w[1]);
  if (!code) return fail("bad player code '" + w[1] + "'");
  AdminResult result;
  const auto error = storage.transact(TxMode::Read, [&](StorageTx& tx) {
    const auto p = tx.player(*code);
    if (!p) {
      // The refusal is left in result and the lambda returns false; the caller gets this text as
      // long as the storage reports no error.
      result = fail("unknown player " + w[1]);
      return false;
    }
    std::string& t = result.text;
    t += "code " + int_text(p->code) + "\nname " + p->name + "\nban " + int_text(p->ban) +
         "\nsanction " + int_text(p->solution) + "\nads_off " + (p->ads_off ? "1" : "0") +
         "\ncompany " + p->company + "\nleaderboard " +
         rounded_float_text(static_cast<float>(p->profit)) + "\nplace " +
         std::to_string(tx.place_of(p->code)) + "\n";
    for (const auto& [key, value] : tx.mirror_all(p->code))
      t += "mirror " + key + " " + value + "\n";
    // Slots are asked for from 0 up until one has no friend: with two friends, slots 0, 1 and 2
    // are read. A gap in the slots would end the list early.
    for (std::int32_t slot = 0; const auto other = tx.friend_at(p->code, slot); ++slot)
      t += "friend " + int_text(*other) + "\n";
    const auto waiting = tx.waiting_transfers(p->code, std::numeric_limits<std::int32_t>::max());
    t += "transfers waiting " + std::to_string(waiting.size()) + "\n";
    // Set last, after all the reads, because a default AdminResult is not ok.
    result.ok = true;
    return true;
  });
  if (error) return database_failure(storage, error);
  return result;
}

// Works outside transact() and has no hook. AdminTrail::run() adds its entry after the copy is
// made, so the copy does not hold the entry about itself.
AdminResult backup(Storage& storage, const std::vector<std::string>& w) {
  if (w.size() != 2 || w[1].empty()) return fail("usage: backup FILE");
  if (const auto error = storage.backup(w[1])) {
    const std::string text = "backup to " + w[1] + " failed: " + error.message();
    // An existing FILE is the operator's mistake; anything else failed writing it.
    return error == std::errc::file_exists ? fail(text) : storage_failure(text);
  }
  return {true, "backup written to " + w[1] + "\n"};
}

void add_usage_line(std::string& usage, std::string words, std::string_view help) {
  // Pads to the help column, but keeps at least one blank after longer words. "player CODE" has 11
  // characters and is filled up to 27; words of 30 characters become 31, and their help starts
  // further right.
  words.resize(std::max(words.size() + 1, kHelpColumn), ' ');
  usage += words + std::string(help) + "\n";
}

std::string make_usage() {
  std::string usage;
  add_usage_line(usage, "friend add CODE CODE", "make two players friends");
  add_usage_line(usage, "friend remove CODE CODE", "end a friendship");
  for (const auto& v : kPlayerVerbs) {
    add_usage_line(usage, std::string(v.verb) + " CODE " + std::string(v.argument), v.help);
  }
  const auto settings = operator_settings();
  for (std::size_t i = 0; i < settings.size(); ++i) {
    // A verb with several rows gets one line, made at its first row with the arguments of them all
    // and that row's description. This needs the rows of a verb to stand next to each other in the
    // table.
    if (i > 0 && settings[i].verb == settings[i - 1].verb) continue;
    std::string words(settings[i].verb);
    for (const auto* row : setting_rows(settings[i].verb))
      words += " " + std::string(row->argument);
    add_usage_line(usage, words, settings[i].description);
  }
  add_usage_line(usage, "player CODE",
                 "print the player, its mirror, friends and waiting transfers");
  add_usage_line(usage, "init", "create the database when it does not exist, and migrate it");
  add_usage_line(usage, "backup FILE", "copy the live database to the new file FILE");
  return usage;
}

}  // namespace

std::string_view admin_usage() {
  // Built on the first call and kept, so the returned view stays good after the call.
  static const std::string usage = make_usage();
  return usage;
}

// The fixed verbs are tried first, then the player table, then the settings table. A table row
// named like a fixed verb such as "backup" would therefore never be reached.
AdminResult run_admin_verb(Storage& storage, const std::vector<std::string>& w,
                           const BeforeCommit& before_commit) {
  if (w.empty()) return fail("no verb given; verbs:\n" + std::string(admin_usage()));
  const std::string& verb = w[0];
  if (verb == "friend") return friends(storage, w, before_commit);
  if (verb == "player") return show_player(storage, w);
  if (verb == "backup") return backup(storage, w);
  // The command line creates the database before it runs the verb; an open one is ready.
  if (verb == "init" && w.size() == 1) return {true, "the database is ready\n"};
  for (const auto& v : kPlayerVerbs) {
    if (v.verb == verb) return set_player_value(storage, w, v, before_commit);
  }
  if (const auto rows = setting_rows(verb); !rows.empty()) {
    return set_settings(storage, w, rows, before_commit);
  }
  return fail("unknown verb '" + verb + "'; verbs:\n" + std::string(admin_usage()));
}

std::int32_t admin_verb_player(const std::vector<std::string>& w) {
  // The index of the word that holds the code; 0 is the verb itself, so it stands for "no player".
  // "friend add 12 34" gives index 2 and player 12, "ban 12 1" gives index 1.
  std::size_t at = 0;
  if (w.size() >= 3 && w[0] == "friend") at = 2;
  if (w.size() >= 2 && w[0] == "player") at = 1;
  for (const auto& v : kPlayerVerbs) {
    if (w.size() >= 2 && v.verb == w[0]) at = 1;
  }
  if (at == 0) return 0;
  // The words may belong to a verb that was refused, so a malformed code gives 0 here instead of
  // an error.
  return code_arg(w[at]).value_or(0);
}

std::vector<std::string> admin_verb_shown(const std::vector<std::string>& w) {
  std::vector<std::string> shown = w;
  for (const auto& v : kPlayerVerbs) {
    if (v.secret && shown.size() >= 3 && v.verb == shown[0]) {
      // Hides from the third word to the last, so a secret typed as several words is covered too:
      // "reentry 12 blue moon" becomes "reentry 12 (hidden) (hidden)". The list keeps its length,
      // because the trail compares it with the original word by word.
      for (std::size_t i = 2; i < shown.size(); ++i) shown[i] = "(hidden)";
    }
  }
  return shown;
}

}  // namespace homerig
