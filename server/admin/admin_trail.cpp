#include "admin/admin_trail.h"

#include <ctime>

namespace homerig {
namespace {

// What a trail entry keeps of an answer: its lines joined, and no more than fits a table cell.
constexpr std::size_t kMostDetail = 300;

std::string detail_of(std::string_view text) {
  std::string detail;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) {
      if (!detail.empty()) detail += "; ";
      detail += text.substr(start, end - start);
    }
    start = end + 1;
  }
  if (detail.size() > kMostDetail) {
    // Cut at a character's first byte, so the entry stays valid UTF-8 where the answer was.
    std::size_t cut = kMostDetail;
    while (cut > 0 && (static_cast<unsigned char>(detail[cut]) & 0xC0) == 0x80) --cut;
    detail.resize(cut);
    detail += "...";
  }
  return detail;
}

// The words after the verb, as people read them: a word with a blank, a quote or nothing in it
// is quoted.
std::string arguments_of(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (i > 1) text += ' ';
    const std::string& w = words[i];
    const bool plain = !w.empty() && w.find_first_of(" \t\"\\") == std::string::npos;
    text += plain ? w : quoted(w);
  }
  return text;
}

// The answer with every word that admin_verb_shown() hides taken out of it too.
std::string without_secrets(std::string text, const std::vector<std::string>& words,
                            const std::vector<std::string>& shown) {
  for (std::size_t i = 0; i < words.size() && i < shown.size(); ++i) {
    if (words[i] == shown[i] || words[i].empty()) continue;
    for (auto at = text.find(words[i]); at != std::string::npos;
         at = text.find(words[i], at + shown[i].size())) {
      text.replace(at, words[i].size(), shown[i]);
    }
  }
  return text;
}

}  // namespace

std::string admin_answer_shown(const std::vector<std::string>& words, std::string answer) {
  return without_secrets(std::move(answer), words, admin_verb_shown(words));
}

std::string_view admin_outcome(const AdminResult& result) {
  if (result.ok) return "ok";
  return result.storage_failed ? "error" : "refused";
}

AdminTrail::AdminTrail(Storage& storage, LogSink log)
    : unix_now([] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      storage_(storage),
      log_(std::move(log)) {}

bool AdminTrail::add_alone(AuditEntry& entry) {
  return !storage_.transact(TxMode::Write, [&](StorageTx& tx) {
    tx.add_audit(entry);
    return true;
  });
}

AdminResult AdminTrail::run(const std::vector<std::string>& words, const AdminActor& who) {
  const auto shown = admin_verb_shown(words);
  AuditEntry entry;
  entry.at = unix_now();
  entry.source = std::string(who.source);
  entry.origin = who.origin;
  entry.verb = shown.empty() ? "" : shown[0];
  entry.arguments = arguments_of(shown);
  entry.player = admin_verb_player(words);
  bool recorded = false;
  AdminResult result =
      run_admin_verb(storage_, words, [&](StorageTx& tx, const AdminResult& answer) {
        entry.outcome = "ok";
        entry.detail = detail_of(without_secrets(answer.text, words, shown));
        tx.add_audit(entry);
        recorded = true;
      });
  // A transaction that failed after the hook ran took the entry with it.
  if (!result.ok) recorded = false;
  if (!recorded) {
    entry.outcome = std::string(admin_outcome(result));
    entry.detail = detail_of(without_secrets(result.text, words, shown));
    // A verb without a write of its own (player, backup, init), a refusal, or a failure: after a
    // failure the database may be back already, so it is worth the one try.
    recorded = add_alone(entry);
  }
  log_entry(entry, recorded);
  return result;
}

void AdminTrail::record(std::string_view verb, std::string_view arguments, std::string_view outcome,
                        std::string_view detail, const AdminActor& who) {
  AuditEntry entry;
  entry.at = unix_now();
  entry.source = std::string(who.source);
  entry.origin = who.origin;
  entry.verb = std::string(verb);
  entry.arguments = std::string(arguments);
  entry.outcome = std::string(outcome);
  entry.detail = detail_of(detail);
  log_entry(entry, add_alone(entry));
}

void AdminTrail::log_entry(const AuditEntry& e, bool recorded) const {
  if (!log_) return;
  const LogLevel level = e.outcome == "ok"        ? LogLevel::Info
                         : e.outcome == "refused" ? LogLevel::Warning
                                                  : LogLevel::Error;
  log_(level, "msg=\"admin action\" source=" + printable(e.source, 16) +
                  " origin=" + quoted(e.origin) + " verb=" + quoted(e.verb) +
                  " arguments=" + quoted(e.arguments) + " player=" + std::to_string(e.player) +
                  " outcome=" + e.outcome + " detail=" + quoted(e.detail) +
                  (recorded ? "" : " recorded=no"));
}

}  // namespace homerig
