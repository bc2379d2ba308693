#include "admin/admin_verbs.h"

#include "handlers/handlers.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr std::string_view kUsage =
    "friend add CODE CODE       make two players friends\n"
    "friend remove CODE CODE    end a friendship\n"
    "ban CODE STATE             set the ban state (0 none, 1, 2, 3)\n"
    "sanction CODE N            set the sanction (0 none, 1 to 4)\n"
    "reentry CODE WORD          set the word that lets a player back in\n"
    "course N                   set the exchange rate, dollars per bitcoin\n"
    "course-drift PERCENT HOURS let the rate swing by PERCENT over HOURS (0: steady)\n"
    "ads-network N              network choice sent to every device (1: second network)\n"
    "ads-off CODE 0|1           switch ads off (1) or on (0) for a player\n"
    "min-version TEXT           clients below this version see the outdated screen\n"
    "player CODE                print the player and its mirror\n";

AdminResult fail(std::string text) { return {false, std::move(text) + "\n"}; }

std::optional<std::int32_t> code_arg(const std::string& text) {
  const auto code = read_int(text);
  if (!code || *code <= 0 || text.empty() || text.front() == ' ') return std::nullopt;
  return code;
}

// Runs body in a write transaction; the body's result is the verb's result.
AdminResult in_write(Storage& storage, const std::function<AdminResult(StorageTx&)>& body) {
  AdminResult result;
  const auto error = storage.transact(TxMode::Write, [&](StorageTx& tx) {
    result = body(tx);
    return result.ok;
  });
  if (error) return fail("database error: " + error.message());
  return result;
}

AdminResult set_player_value(Storage& storage, const std::vector<std::string>& w,
                             std::string_view what,
                             const std::function<bool(Player&, const std::string&)>& apply) {
  if (w.size() != 3) return fail("usage: " + w[0] + " CODE VALUE");
  const auto code = code_arg(w[1]);
  if (!code) return fail("bad player code '" + w[1] + "'");
  return in_write(storage, [&](StorageTx& tx) {
    auto player = tx.player(*code);
    if (!player) return fail("unknown player " + w[1]);
    if (!apply(*player, w[2])) return fail("bad " + std::string(what) + " '" + w[2] + "'");
    tx.update_player(*player);
    return AdminResult{true, std::string(what) + " of " + w[1] + " set to " + w[2] + "\n"};
  });
}

AdminResult set_setting(Storage& storage, std::string_view key, const std::string& value) {
  return in_write(storage, [&](StorageTx& tx) {
    tx.set_setting(key, value);
    return AdminResult{true, std::string(key) + " set to " + value + "\n"};
  });
}

AdminResult friends(Storage& storage, const std::vector<std::string>& w) {
  if (w.size() != 4 || (w[1] != "add" && w[1] != "remove")) {
    return fail("usage: friend add|remove CODE CODE");
  }
  const auto a = code_arg(w[2]);
  const auto b = code_arg(w[3]);
  if (!a || !b || *a == *b) return fail("two different player codes are needed");
  return in_write(storage, [&](StorageTx& tx) {
    for (const auto code : {*a, *b}) {
      if (!tx.player(code)) return fail("unknown player " + int_text(code));
    }
    if (w[1] == "add") {
      if (tx.are_friends(*a, *b)) return AdminResult{true, "already friends\n"};
      tx.add_friends(*a, *b);
      return AdminResult{true, w[2] + " and " + w[3] + " are friends\n"};
    }
    if (!tx.remove_friends(*a, *b)) return fail(w[2] + " and " + w[3] + " were not friends");
    return AdminResult{true, w[2] + " and " + w[3] + " are no longer friends\n"};
  });
}

AdminResult show_player(Storage& storage, const std::vector<std::string>& w) {
  if (w.size() != 2) return fail("usage: player CODE");
  const auto code = code_arg(w[1]);
  if (!code) return fail("bad player code '" + w[1] + "'");
  AdminResult result;
  const auto error = storage.transact(TxMode::Read, [&](StorageTx& tx) {
    const auto p = tx.player(*code);
    if (!p) {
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
    result.ok = true;
    return true;
  });
  if (error) return fail("database error: " + error.message());
  return result;
}

bool is_int(const std::string& text) { return read_int(text).has_value() && text.front() != ' '; }

}  // namespace

std::string_view admin_usage() { return kUsage; }

AdminResult run_admin_verb(Storage& storage, const std::vector<std::string>& w) {
  if (w.empty()) return fail("no verb given; verbs:\n" + std::string(kUsage));
  const std::string& verb = w[0];
  if (verb == "friend") return friends(storage, w);
  if (verb == "player") return show_player(storage, w);
  if (verb == "ban") {
    return set_player_value(storage, w, "ban", [](Player& p, const std::string& v) {
      if (!is_int(v)) return false;
      p.ban = *read_int(v);
      return true;
    });
  }
  if (verb == "sanction") {
    return set_player_value(storage, w, "sanction", [](Player& p, const std::string& v) {
      if (!is_int(v)) return false;
      p.solution = *read_int(v);
      return true;
    });
  }
  if (verb == "reentry") {
    return set_player_value(storage, w, "reentry word", [](Player& p, const std::string& v) {
      p.reentry = v;
      return true;
    });
  }
  if (verb == "ads-off") {
    return set_player_value(storage, w, "ads-off", [](Player& p, const std::string& v) {
      if (v != "0" && v != "1") return false;
      p.ads_off = v == "1";
      return true;
    });
  }
  if (verb == "course" || verb == "ads-network") {
    if (w.size() != 2 || !is_int(w[1]) || *read_int(w[1]) < 0) {
      return fail("usage: " + verb + " N (a whole number, 0 or more)");
    }
    return set_setting(storage, verb == "course" ? kSettingCourse : kSettingAdsNetwork, w[1]);
  }
  if (verb == "course-drift") {
    if (w.size() != 3 || !is_int(w[1]) || !is_int(w[2]) || *read_int(w[1]) < 0 ||
        *read_int(w[1]) > 100 || *read_int(w[2]) < 1) {
      return fail("usage: course-drift PERCENT HOURS (0 to 100, 1 or more)");
    }
    auto result = set_setting(storage, kSettingCourseDrift, w[1]);
    if (!result.ok) return result;
    auto hours = set_setting(storage, kSettingCourseDriftHours, w[2]);
    hours.text = result.text + hours.text;
    return hours;
  }
  if (verb == "min-version") {
    if (w.size() != 2) return fail("usage: min-version TEXT (empty text: no minimum)");
    return set_setting(storage, kSettingMinVersion, w[1]);
  }
  return fail("unknown verb '" + verb + "'; verbs:\n" + std::string(kUsage));
}

}  // namespace homerig
