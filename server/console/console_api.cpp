// The console's JSON endpoints (console_service.h): what they read, what they change and how
// they answer. Every change runs the admin verb of the same name, with that verb's checks, and is
// kept in the trail.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "console/console_service.h"
#include "handlers/operator_settings.h"
#include "wire/form_codec.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

using Json = nlohmann::json;

// A player search returns this many rows when its query gives no readable limit, and kMostPage
// caps a limit that is given.
constexpr std::int32_t kPageSize = 20;
constexpr std::int32_t kMostPage = 100;
constexpr std::int64_t kLeaderboardTop = 100;
// Places shown on either side of the player asked for: at place 8 the rows run from 3 to 13, at
// place 2 from 1 to 7.
constexpr std::int64_t kNeighbours = 5;
constexpr std::int32_t kListed = 50;              // requests, transfers shown on a player's page
constexpr std::int32_t kTransfersCounted = 1000;  // waiting transfers counted at most

// Player names and mirror values are the game's bytes: a byte that is not UTF-8 is shown as
// U+FFFD rather than failing the answer.
std::string text_of(const Json& json) {
  // The -1 keeps the JSON on one line and the false leaves valid UTF-8 unescaped. With the
  // library's default handler dump would throw on a bad byte.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ConsoleService::Api reply(int status, const Json& json) { return {status, text_of(json)}; }
ConsoleService::Api failed(int status, std::string_view message) {
  return reply(status, Json{{"error", message}});
}

// An undecodable query, a missing field and an empty field all come back as "", so callers can't
// tell them apart. When a name occurs twice, the first one wins.
std::string field_of(const std::string& query, std::string_view name) {
  const auto form = decode_form(query);
  if (!form) return "";
  for (const auto& f : *form) {
    if (f.name == name) return f.value;
  }
  return "";
}

// A number of the query, in [low, high]; `fallback` when absent or not one.
std::int64_t number_of(const std::string& query, std::string_view name, std::int64_t fallback,
                       std::int64_t low, std::int64_t high) {
  // A number outside the range is moved to the nearer end, not refused: with a range of 1 to 100,
  // 500 becomes 100 and 0 becomes 1. The fallback isn't clamped, so callers must pass one that is
  // in range.
  const auto n = read_int_text(field_of(query, name));
  return n ? std::clamp<std::int64_t>(*n, low, high) : fallback;
}

// A code nobody holds gives "", so a list entry that refers to such a player is still shown, with
// its code and an empty name.
std::string name_of(StorageTx& tx, std::int32_t code) {
  const auto p = tx.player(code);
  return p ? p->name : "";
}

Json player_ref(StorageTx& tx, std::int32_t code) {
  return Json{{"code", code}, {"name", name_of(tx, code)}};
}

// The player's page, or null for a code nobody holds.
Json player_view(StorageTx& tx, std::int32_t code) {
  const auto p = tx.player(code);
  // Callers depend on this null: player() turns it into a 404, and changeable() into an empty set
  // of values.
  if (!p) return nullptr;
  // changeable() reads ban, sanction, ads_off and reentry_set back by these names and types, so a
  // change here must be made there too. The reentry value itself isn't sent, just whether there is
  // one. The decimal is made a one-character text because a bare char would be stored in the JSON
  // as a number.
  Json view = {{"code", p->code},
               {"name", p->name},
               {"created", p->created},
               {"seen", p->seen},
               {"ban", p->ban},
               {"sanction", p->solution},
               {"ads_off", p->ads_off},
               {"reentry_set", !p->reentry.empty()},
               {"decimal", std::string(1, p->decimal)},
               {"info_reported", p->info_reported}};
  // A player without a name has no place, shown as 0; leaderboard() applies the same rule before
  // it calls place_of.
  view["leaderboard"] = {{"value", p->profit},
                         {"place", p->name.empty() ? 0 : tx.place_of(p->code)}};
  // A company is shown when there is both a book and a company name; with either one lacking the
  // field is null.
  if (const auto book = tx.company_book(p->code); book && !p->company.empty()) {
    view["company"] = {{"name", p->company},
                       {"logo", p->logo},
                       {"capital", book->capital},
                       {"founded", book->founded}};
  } else {
    view["company"] = nullptr;
  }
  // Started as an object so that a player with no mirror values gets {} and not null.
  Json mirror = Json::object();
  for (const auto& [key, value] : tx.mirror_all(p->code)) mirror[key] = value;
  view["mirror"] = std::move(mirror);
  Json friends = Json::array();
  // Slots are read upwards from 0 and the walk ends at the first one without a friend, so a friend
  // stored after a gap would not be listed.
  for (std::int32_t slot = 0; const auto other = tx.friend_at(p->code, slot); ++slot) {
    friends.push_back(player_ref(tx, *other));
  }
  view["friends"] = std::move(friends);
  Json received = Json::array(), sent = Json::array();
  for (const auto& r : tx.friend_requests_to(p->code, kListed)) {
    Json ref = player_ref(tx, r.from);
    ref["at"] = r.created;
    received.push_back(std::move(ref));
  }
  for (const auto& r : tx.friend_requests_sent(p->code, kListed)) {
    Json ref = player_ref(tx, r.to);
    ref["at"] = r.created;
    sent.push_back(std::move(ref));
  }
  view["friend_requests"] = {{"received", std::move(received)}, {"sent", std::move(sent)}};
  // One more than the count's limit is asked for, to learn whether there are more. With 1200
  // waiting, count is 1000, more is true, dollars sums the first 1000 and list holds the first 50;
  // with exactly 1000, more is false.
  const auto waiting = tx.waiting_transfers(p->code, kTransfersCounted + 1);
  Json listed = Json::array();
  std::int64_t dollars = 0;
  for (std::size_t i = 0; i < waiting.size() && i < static_cast<std::size_t>(kTransfersCounted);
       ++i) {
    const auto& t = waiting[i];
    dollars += t.amount;
    // Past the first kListed transfers just the amount is needed, which spares a name lookup for
    // every further row.
    if (i < static_cast<std::size_t>(kListed)) {
      listed.push_back({{"number", t.number},
                        {"from", t.from},
                        {"from_name", name_of(tx, t.from)},
                        {"dollars", t.amount},
                        {"at", t.created}});
    }
  }
  view["transfers_waiting"] = {
      {"count", std::min<std::size_t>(waiting.size(), kTransfersCounted)},
      {"more", waiting.size() > static_cast<std::size_t>(kTransfersCounted)},
      {"dollars", dollars},
      {"list", std::move(listed)}};
  return view;
}

// The values an action may change, as texts, for the answer's list of what changed.
std::map<std::string, std::string> changeable(const Json& view) {
  std::map<std::string, std::string> values;
  // A null view, from a code nobody holds or a failed reading, has no fields to read and gives an
  // empty map.
  if (view.is_null()) return values;
  // The view is const, and the library leaves reading a missing key of a const object undefined,
  // so every key used here must be one that player_view always sets.
  for (const char* key : {"ban", "sanction"}) values[key] = std::to_string(view[key].get<int>());
  values["ads_off"] = view["ads_off"].get<bool>() ? "1" : "0";
  // Just the presence of a reentry value is compared, so replacing one with another is not listed
  // as a change.
  values["reentry"] = view["reentry_set"].get<bool>() ? "set" : "not set";
  std::string friends;
  // Codes are joined in slot order with spaces, as in "12 40", so a different order of the same
  // friends also counts as a change.
  for (const auto& f : view["friends"]) {
    friends += (friends.empty() ? "" : " ") + std::to_string(f["code"].get<int>());
  }
  values["friends"] = friends;
  return values;
}

// Goes through the keys of the later reading: a key it lacks is not reported, and one the earlier
// reading lacked gets "" as its old value. A ban going from 0 to 1 gives field "ban", before "0",
// after "1".
Json changes_between(const std::map<std::string, std::string>& before,
                     const std::map<std::string, std::string>& after) {
  Json changes = Json::array();
  for (const auto& [key, value] : after) {
    const auto was = before.find(key);
    const std::string old = was == before.end() ? "" : was->second;
    if (old != value) changes.push_back({{"field", key}, {"before", old}, {"after", value}});
  }
  return changes;
}

Json result_json(const AdminResult& result, const std::vector<std::string>& words) {
  // Line breaks at the end of the verb's answer are dropped; those inside it stay.
  std::string message = admin_answer_shown(words, result.text);
  while (!message.empty() && message.back() == '\n') message.pop_back();
  return Json{{"ok", result.ok}, {"outcome", admin_outcome(result)}, {"message", message}};
}

// An outcome other than "ok" and "error" is answered as the caller's mistake, 400, so a newly
// added outcome would land there too.
int status_of(const AdminResult& result) {
  const auto outcome = admin_outcome(result);
  return outcome == "ok" ? 200 : outcome == "error" ? 500 : 400;
}

// A value from a JSON body as the verb's word: a text as it is, a whole number as its digits.
std::optional<std::string> word_of(const Json& value) {
  // A boolean becomes "1" or "0", so true and 1 give the verb the same word. A fraction, null, a
  // list or an object has no word: 1.5 is refused here, while the text "1.5" is passed on for the
  // verb to judge.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  if (value.is_boolean()) return value.get<bool>() ? "1" : "0";
  return std::nullopt;
}

Json bucket_json(const Bucket& b) {
  Json j = {{"from", b.from}, {"count", b.count}};
  // The key is always present, and null for a bucket without an upper end, so a reader needn't
  // test whether it exists.
  j["to"] = b.to ? Json(*b.to) : Json(nullptr);
  return j;
}

Json distribution_json(const Distribution& d) {
  Json buckets = Json::array();
  for (const auto& b : d.buckets) buckets.push_back(bucket_json(b));
  return {{"buckets", std::move(buckets)},
          {"count", d.count},
          {"total", d.total},
          {"median", d.median},
          {"p90", d.p90},
          {"max", d.max}};
}

// Turns the flat table of rows, one per argument, into one entry per verb. Rows of a verb must
// stand next to each other in the table, since a row is compared with just the one before it; the
// description comes from the verb's first row.
Json settings_json(StorageTx& tx) {
  Json verbs = Json::array();
  const auto rows = operator_settings();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    Json argument = {{"key", row.key},
                     {"argument", row.argument},
                     {"value", setting_text(tx, row.id)},
                     {"default", row.default_value},
                     {"form", row.form},
                     {"whole", row.whole}};
    // A range is sent for whole-number arguments alone, so a reader must look at "whole" before
    // using min and max.
    if (row.whole) {
      argument["min"] = row.min;
      argument["max"] = row.max;
    }
    // For rows with verbs A, A, B the second row joins the first one's arguments, leaving two
    // entries with two arguments and one.
    if (i > 0 && rows[i - 1].verb == row.verb) {
      verbs.back()["arguments"].push_back(std::move(argument));
      continue;
    }
    // The explicit array makes a first argument a list of one, which the push_back above can then
    // extend.
    verbs.push_back({{"verb", row.verb},
                     {"description", row.description},
                     {"arguments", Json::array({std::move(argument)})}});
  }
  return verbs;
}

// Flattens the verbs into one map by argument key, so a key used by two verbs would keep just the
// later value. A null from a failed reading has nothing to loop over and gives an empty map.
std::map<std::string, std::string> setting_values(const Json& settings) {
  std::map<std::string, std::string> values;
  for (const auto& verb : settings) {
    for (const auto& a : verb["arguments"]) values[a["key"]] = a["value"];
  }
  return values;
}

Json audit_json(const AuditEntry& e) {
  return {{"id", e.id},         {"at", e.at},           {"source", e.source},
          {"origin", e.origin}, {"verb", e.verb},       {"arguments", e.arguments},
          {"player", e.player}, {"outcome", e.outcome}, {"detail", e.detail}};
}

// What one read transaction makes of the database; null when it failed.
Json read_json(Storage& storage, const std::function<Json(StorageTx&)>& read) {
  Json out;
  storage.transact(TxMode::Read, [&](StorageTx& tx) {
    out = read(tx);
    return true;
  });
  return out;
}

// Runs the verb between two readings of what it may change: the answer is what the verb said,
// the values that changed, and the reading afterwards under `shown_as`.
ConsoleService::Api act(AdminTrail& trail, Storage& storage, const std::vector<std::string>& words,
                        const AdminActor& who, const char* shown_as,
                        const std::function<Json(StorageTx&)>& read,
                        std::map<std::string, std::string> (*values)(const Json&)) {
  // This reading has to come before the verb runs, or there would be nothing to compare with. The
  // two readings and the verb are separate steps, not one transaction, so a change made by someone
  // else in between is listed as well.
  const auto before = values(read_json(storage, read));
  const AdminResult result = trail.run(words, who);
  Json out = result_json(result, words);
  const Json after = read_json(storage, read);
  // A refused or failed verb reports no changes, whatever the readings say. The answer keeps the
  // same shape in that case, so the page can show the current state beside the message.
  out["changes"] = result.ok ? changes_between(before, values(after)) : Json::array();
  out[shown_as] = after;
  return reply(status_of(result), out);
}

}  // namespace

ConsoleService::Api ConsoleService::api(const HttpIn& request, const std::vector<std::string>& s,
                                        const std::string& query) {
  // Names the console and the peer as the origin of a change; the endpoints that change something
  // pass it on to the trail.
  const AdminActor who{kFromConsole, request.peer};
  const std::string& m = request.method;
  // The number of path parts is tested before any part is read, so a short path is never indexed
  // past its end. A known path with the wrong method matches nothing and falls through to the 404
  // at the end.
  const auto n = s.size();
  if (n == 1 && s[0] == "overview" && m == "GET") return overview();
  if (n == 1 && s[0] == "players" && m == "GET") return players(query);
  if (n == 1 && s[0] == "leaderboard" && m == "GET") return leaderboard(query);
  if (n == 1 && s[0] == "settings" && m == "GET") return settings();
  if (n == 2 && s[0] == "settings" && m == "PUT") return change_setting(s[1], request.body, who);
  if (n == 1 && s[0] == "economy" && m == "GET") return economy();
  if (n == 1 && s[0] == "audit" && m == "GET") return audit(query);
  if (n >= 2 && s[0] == "players") {
    const auto code = read_int_text(s[1]);
    if (!code || *code <= 0) return failed(404, "no such player");
    // The verb gets the code written afresh from the number, not the text of the path.
    const std::string code_text = int_text(*code);
    if (n == 2 && m == "GET") return player(*code);
    if (n == 3 && m == "POST" &&
        (s[2] == "ban" || s[2] == "sanction" || s[2] == "reentry" || s[2] == "ads-off")) {
      // Parsing is told not to throw: a malformed body gives a discarded value, which is not an
      // object, and so ends in the 400 below.
      const auto body = Json::parse(request.body, nullptr, false);
      const auto value =
          body.is_object() && body.contains("value") ? word_of(body["value"]) : std::nullopt;
      if (!value) return failed(400, "the body must be {\"value\": ...}");
      // The last path part is itself the verb here: a POST to players/7/ban with {"value": 1} runs
      // the words ban, 7, 1.
      return act_on_player(*code, {s[2], code_text, *value}, who);
    }
    // Adding and removing share the verb "friend", with the action as its second word, unlike the
    // actions above.
    if (n == 3 && m == "POST" && s[2] == "friends") {
      const auto body = Json::parse(request.body, nullptr, false);
      const auto other =
          body.is_object() && body.contains("friend") ? word_of(body["friend"]) : std::nullopt;
      if (!other) return failed(400, "the body must be {\"friend\": CODE}");
      return act_on_player(*code, {"friend", "add", code_text, *other}, who);
    }
    if (n == 4 && m == "DELETE" && s[2] == "friends") {
      // The friend's code goes on as it stands in the path, so checking it is left to the verb.
      return act_on_player(*code, {"friend", "remove", code_text, s[3]}, who);
    }
  }
  return failed(404, "no such endpoint");
}

ConsoleService::Api ConsoleService::overview() {
  const auto now = unix_now();
  const auto counters = metrics_.snapshot();
  // Uptime is held at 0 or above in case the clock reads earlier than the recorded start.
  Json out = {{"version", setup_.info.version},
              {"build", setup_.info.build},
              {"database", setup_.info.database},
              {"now", now},
              {"started", static_cast<std::int64_t>(counters.start_time)},
              {"uptime_seconds",
               std::max<std::int64_t>(0, now - static_cast<std::int64_t>(counters.start_time))},
              {"connections_open", counters.connections_open},
              {"requests_in_flight", counters.in_flight},
              {"requests_total", counters.requests},
              {"rate_limited_total", counters.rate_limited},
              {"storage_errors_total", counters.storage_errors}};
  // The status is an error value that tests false when all is well, hence the negation.
  const auto health = health_.status();
  out["storage"] = {{"ok", !health}, {"reason", health ? health.message() : ""}};
  // Without a readiness function, ready repeats the storage's health.
  const auto ready = setup_.readiness ? setup_.readiness() : health;
  out["ready"] = {{"ok", !ready}, {"reason", ready ? ready.message() : ""}};

  const auto state = economy_->get();
  // The player counts come from the last economy figures and are as old as computed_at says; until
  // there are figures the field is null.
  if (state.figures) {
    const auto& f = *state.figures;
    out["players"] = {{"total", f.players},
                      {"named", f.named},
                      {"active_day", f.active_day},
                      {"new_day", f.new_day},
                      {"computed_at", f.computed_at}};
  } else {
    out["players"] = nullptr;
  }
  // The series, slot by slot: requests a second, the share answered with a server error, p99.
  Json rate = Json::array(), errors = Json::array(), p99 = Json::array();
  const auto points = metrics_.last_hour(static_cast<double>(now));
  for (const auto& p : points) {
    rate.push_back(static_cast<double>(p.requests) / RequestSeries::kSlotSeconds);
    // A slot without requests has no error share or p99, so null is added, not 0, which would read
    // as a perfect result. Every slot adds one entry to all three lists, keeping their indexes in
    // step. A slot with 4 requests and 1 error gives 0.25.
    if (p.requests == 0) {
      errors.push_back(nullptr);
      p99.push_back(nullptr);
    } else {
      errors.push_back(static_cast<double>(p.errors) / static_cast<double>(p.requests));
      p99.push_back(p.p99_seconds * 1000.0);
    }
  }
  // An hour without points has no first slot to ask, so start is then 0.
  out["series"] = {{"slot_seconds", RequestSeries::kSlotSeconds},
                   {"start", points.empty() ? 0 : points.front().start},
                   {"requests_per_second", std::move(rate)},
                   {"error_share", std::move(errors)},
                   {"p99_ms", std::move(p99)}};
  return reply(200, out);
}

ConsoleService::Api ConsoleService::players(const std::string& query) {
  std::string q = field_of(query, "q");
  while (!q.empty() && q.front() == ' ') q.erase(q.begin());
  while (!q.empty() && q.back() == ' ') q.pop_back();
  const auto limit = static_cast<std::int32_t>(number_of(query, "limit", kPageSize, 1, kMostPage));
  const auto offset = number_of(query, "offset", 0, 0, std::numeric_limits<std::int32_t>::max());
  Json found = Json::array();
  const auto error = storage_.transact(TxMode::Read, [&](StorageTx& tx) {
    // A code, given whole, is found first, on the first page.
    std::int32_t by_code = 0;
    // This row comes on top of the limit, so a first page with a limit of 20 can hold 21. Later
    // pages leave it out, and the offset counts name matches alone.
    if (const auto code = read_int_text(q); code && *code > 0 && offset == 0) {
      if (const auto p = tx.player(*code)) {
        by_code = p->code;
        found.push_back({{"code", p->code}, {"name", p->name}, {"match", "code"}});
      }
    }
    for (const auto& m : tx.players_named(q, limit, offset)) {
      // On the first page, a player with code 12 who is also named "12" is listed once, as the
      // code match.
      if (m.code == by_code) continue;
      found.push_back({{"code", m.code}, {"name", m.name}, {"match", "name"}});
    }
    return true;
  });
  // Tested before found is used, since rows may already have been added when the transaction
  // fails.
  if (error) return failed(500, "database error: " + error.message());
  return reply(200, found);
}

ConsoleService::Api ConsoleService::player(std::int32_t code) {
  Json view;
  const auto error = storage_.transact(TxMode::Read, [&](StorageTx& tx) {
    view = player_view(tx, code);
    return true;
  });
  // The database error must be tested first: a failed reading can also leave the view null, and
  // would otherwise be answered as a missing player.
  if (error) return failed(500, "database error: " + error.message());
  if (view.is_null()) return failed(404, "no such player");
  return reply(200, view);
}

ConsoleService::Api ConsoleService::act_on_player(std::int32_t code,
                                                  const std::vector<std::string>& words,
                                                  const AdminActor& who) {
  // For a code nobody holds both readings are null, so "player" is null and no changes are listed;
  // the status still comes from the verb's outcome.
  return act(
      trail_, storage_, words, who, "player",
      [code](StorageTx& tx) { return player_view(tx, code); }, changeable);
}

ConsoleService::Api ConsoleService::leaderboard(const std::string& query) {
  // A missing or unreadable "around" gives the top of the board, with "place" null.
  const auto around = read_int_text(field_of(query, "around"));
  Json rows = Json::array();
  Json place = nullptr;
  bool known = true;
  const auto error = storage_.transact(TxMode::Read, [&](StorageTx& tx) {
    std::int64_t first = 1, last = kLeaderboardTop;
    if (around) {
      const auto p = tx.player(*around);
      const std::int64_t at = p && !p->name.empty() ? tx.place_of(*around) : 0;
      if (at == 0) {
        // Returning true ends the transaction normally, so the flag leads to a 404 and not to the
        // database error's 500.
        known = false;
        return true;
      }
      place = at;
      first = std::max<std::int64_t>(1, at - kNeighbours);
      last = at + kNeighbours;
    }
    for (std::int64_t i = first; i <= last; ++i) {
      const auto row = tx.at_place(i);
      // The board ends at the first place nobody holds, so fewer rows than asked for is a normal
      // answer.
      if (!row) break;
      rows.push_back(
          {{"place", i}, {"code", row->code}, {"name", row->name}, {"value", row->profit}});
    }
    return true;
  });
  if (error) return failed(500, "database error: " + error.message());
  if (!known) return failed(404, "that player has no place (no such player, or no name)");
  return reply(200, Json{{"place", place}, {"rows", std::move(rows)}});
}

ConsoleService::Api ConsoleService::settings() {
  Json out;
  const auto error = storage_.transact(TxMode::Read, [&](StorageTx& tx) {
    out = settings_json(tx);
    return true;
  });
  if (error) return failed(500, "database error: " + error.message());
  return reply(200, out);
}

ConsoleService::Api ConsoleService::change_setting(const std::string& verb, const std::string& body,
                                                   const AdminActor& who) {
  const auto rows = operator_settings();
  // Only verbs from the settings table get through, so this endpoint can't be used to run another
  // admin verb by naming it in the path.
  if (std::none_of(rows.begin(), rows.end(), [&](const auto& r) { return r.verb == verb; })) {
    return failed(404, "no such setting");
  }
  const auto json = Json::parse(body, nullptr, false);
  if (!json.is_object() || !json.contains("values") || !json["values"].is_array()) {
    return failed(400, "the body must be {\"values\": [...]}");
  }
  // The values follow the verb in the order given, so they must be in the order of its arguments:
  // [5, "10"] becomes the words verb, 5, 10. Their number is not checked here.
  std::vector<std::string> words = {verb};
  for (const auto& v : json["values"]) {
    const auto word = word_of(v);
    if (!word) return failed(400, "each value must be a text or a whole number");
    words.push_back(*word);
  }
  // The answer holds the whole settings list as read afterwards, not just the verb that was
  // changed.
  return act(trail_, storage_, words, who, "settings", settings_json, setting_values);
}

ConsoleService::Api ConsoleService::economy() {
  const auto state = economy_->get();
  Json out = {{"computing", state.computing}, {"error", state.error}};
  // Having no figures yet is not a failure: the answer is still 200, and "computing" and "error"
  // tell how things stand. Both are also sent along with figures.
  if (!state.figures) {
    out["figures"] = nullptr;
    return reply(200, out);
  }
  const auto& f = *state.figures;
  // A tier's number is its position in the list, starting at 0.
  Json tiers = Json::array();
  for (std::size_t t = 0; t < f.tiers.size(); ++t)
    tiers.push_back({{"tier", t}, {"players", f.tiers[t]}});
  Json transfers = Json::array();
  for (const auto& h : f.transfers) {
    // The hour is a count of hours, sent as seconds: hour 10 becomes 36000.
    transfers.push_back({{"hour", h.hour * 3600}, {"count", h.count}, {"dollars", h.dollars}});
  }
  // The age is worked out for each answer, so it grows while the same figures are being served.
  out["figures"] = {{"computed_at", f.computed_at},
                    {"age_seconds", unix_now() - f.computed_at},
                    {"seconds", f.seconds},
                    {"players", f.players},
                    {"named", f.named},
                    {"active_day", f.active_day},
                    {"new_day", f.new_day},
                    {"tiers", std::move(tiers)},
                    {"dollars", distribution_json(f.dollars)},
                    {"bitcoin", distribution_json(f.bitcoin)},
                    {"streaks", distribution_json(f.streaks)},
                    {"companies", distribution_json(f.companies)},
                    {"transfers", std::move(transfers)}};
  return reply(200, out);
}

ConsoleService::Api ConsoleService::audit(const std::string& query) {
  const auto before = number_of(query, "before", 0, 0, std::numeric_limits<std::int32_t>::max());
  // The audit list has its own bounds, 50 entries by default and 500 at most, separate from
  // kPageSize and kMostPage.
  const auto limit = static_cast<std::int32_t>(number_of(query, "limit", 50, 1, 500));
  Json entries = Json::array();
  const auto error = storage_.transact(TxMode::Read, [&](StorageTx& tx) {
    for (const auto& e : tx.audit_entries(before, limit)) entries.push_back(audit_json(e));
    return true;
  });
  if (error) return failed(500, "database error: " + error.message());
  return reply(200, entries);
}

}  // namespace homerig
